#include "importer/widgets/ImportFeature.h"

#include "core/ActionHandlers.h"
#include "importer/ImportDialogs.h"
#include "importer/PupilImport.h"
#include "importer/widgets/TfrmImpotDataMurid.h"
#include "ui/ActionIcons.h"
#include "ui/FeatureServices.h"

namespace markora {

namespace {

class WindowImportDialogs : public ImportDialogs
{
public:
    explicit WindowImportDialogs(QWidget* parent) : m_parent(parent) {}
    void importPupils(const PupilImporter::Runner& runner) override
    {
        TfrmImpotDataMurid wizard(runner, m_parent);
        wizard.exec();
    }

private:
    QWidget* m_parent;
};

} // namespace

ImportFeature::ImportFeature(FeatureServices& context, ImportDialogs* dialogs,
                             ActionHandlers& handlers, ActionIcons&)
{
    if (!dialogs) {
        m_ownDialogs = std::make_unique<WindowImportDialogs>(context.parent);
        dialogs = m_ownDialogs.get();
    }
    // The action's icon is drawn with the pupils' icons (PupilFeature).
    Tdata& data = context.services.data;
    handlers.add(ActionId::acImpotDataMurid, [dialogs, &data] {
        dialogs->importPupils([&data](const QList<QStringList>& rows,
                                      const QList<ImportColumn>& mapping,
                                      const PupilImportOptions& options,
                                      const PupilImporter::ProgressFunction& progress) {
            return PupilImporter(data).run(rows, mapping, options, progress);
        });
    });
}

ImportFeature::~ImportFeature() = default;

} // namespace markora
