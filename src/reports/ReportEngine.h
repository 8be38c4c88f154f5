#pragma once

#include "reports/PreparedReport.h"
#include "reports/ReportTemplate.h"

#include <QHash>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

namespace markora {
class DataSet;
class Messenger;
class ProgressFactory;
} // namespace markora

namespace markora::reports {

class ReportEngine;

// Shows a prepared report. The program opens the modal preview window; the command-line tool
// writes a file; tests look at the prepared pages.
class PreviewPresenter
{
public:
    virtual ~PreviewPresenter() = default;
    virtual void present(ReportEngine& engine) = 0;
};

// The report component: one template at a time, written into at run time, bound to the two
// dataset links, prepared into one PreparedReport and shown through a presenter.
//
// A run: loadTemplate(); set objects, datasets, record limits and the master hook (in any
// order); preview() (or prepare()); endRun() once the datasets are about to be freed.
// A missing template or a missing object is reported by name through the Messenger; the run
// is then failed and prepare()/preview() print nothing until the next loadTemplate().
// Run-time writes change the loaded copy only; the template file is never written.
class ReportEngine
{
public:
    explicit ReportEngine(Messenger& messenger);
    ~ReportEngine();
    ReportEngine(const ReportEngine&) = delete;
    ReportEngine& operator=(const ReportEngine&) = delete;

    // --- template
    bool loadTemplate(const QString& path);
    bool loadTemplateText(const QByteArray& xml, const QString& name); // tests, built-in layouts
    bool isLoaded() const { return !m_template.isEmpty(); }
    bool failed() const { return m_failed; }
    const ReportTemplate& reportTemplate() const { return m_template; }

    // --- objects, by name without regard to case; a missing object is reported
    ReportObject* findObject(const QString& name);
    bool hasObject(const QString& name) const { return m_template.find(name) != nullptr; }
    // What the program writes from a user or the database is plain text: it prints exactly as
    // given, brackets and all ("UJIAN [NamaMurid]" is not an expression). Replaces every line.
    bool setLines(const QString& object, const QStringList& lines);
    bool setText(const QString& object, const QString& line) { return setLines(object, {line}); }
    bool clearText(const QString& object) { return setLines(object, {}); }
    // Lines the program composes as template expressions (["m01"] in a column slot); a
    // broken one is reported and fails the run. Replaces every line.
    bool setExpressionLines(const QString& object, const QStringList& lines);
    bool setExpression(const QString& object, const QString& line)
    {
        return setExpressionLines(object, {line});
    }
    bool setHighlight(const QString& object, const QString& condition);
    bool setDisplayFormat(const QString& object, const QString& format);
    // A picture file that cannot be read leaves the object as the template has it (false).
    bool loadPicture(const QString& object, const QString& file);
    void setFirstPageLandscape();
    // A group header named in the template (<band type="groupHeader" name="...">) switched
    // off: all the records make one group. A missing group is reported like a missing object.
    bool setGroupEnabled(const QString& group, bool enabled);

    // --- data
    void setDataSet(const QString& link, const DataSet* data);
    const DataSet* dataSet(const QString& link) const;
    void setRecordLimit(const QString& link, int records); // only the first N records print
    void resetRecordLimit(const QString& link);
    int recordLimit(const QString& link) const; // -1: all
    // Called with the master row each time the master moves to a record (the first one too),
    // before that record prints: refill the detail dataset here.
    void setMasterMoved(std::function<void(int row)> hook) { m_masterMoved = std::move(hook); }
    // A value the template reads by name, like a field ([NamaGuru]); the hook may change it.
    void setVariable(const QString& name, const QVariant& value);
    void clearVariables() { m_variables.clear(); }
    // Frees what the run held: datasets, hook, variables, record limits, page setup.
    void endRun();

    // --- paper: the preview's page setup applies to every page of the run
    void setPageSetup(std::optional<QPageLayout> layout) { m_pageSetup = std::move(layout); }
    const std::optional<QPageLayout>& pageSetup() const { return m_pageSetup; }

    // --- preparing and showing
    void setProgressFactory(ProgressFactory* factory) { m_progress = factory; }
    void setShowProgress(bool show) { m_showProgress = show; }
    bool showProgress() const { return m_showProgress; }
    // A line printed at the foot of every prepared page, below the template's own bands (in
    // the bottom margin where there is room); empty for none. Kept until endRun().
    void setPageFootnote(const QString& line) { m_footnote = line; }
    const QString& pageFootnote() const { return m_footnote; }
    bool prepare(); // false when the run failed or nothing is loaded
    const PreparedReport& prepared() const { return m_prepared; }
    void setPresenter(PreviewPresenter* presenter) { m_presenter = presenter; }
    bool preview(); // prepare, then present; false when nothing was shown

    Messenger& messenger() { return m_messenger; }

    // Messages (Malay), public for tests and callers that check them.
    static QString missingTemplateMessage(const QString& path);
    static QString brokenTemplateMessage(const QString& path, const QString& detail);
    static QString missingObjectMessage(const QString& object, const QString& templateName);
    static QString missingGroupMessage(const QString& group, const QString& templateName);
    static QString brokenExpressionMessage(const QString& object, const QString& detail);
    static QString missingChartFieldMessage(const QString& chart, const QString& templateName,
                                            int line, const QString& field);

private:
    bool acceptTemplate(std::optional<ReportTemplate> t, const QString& path, const QString& error);
    ReportObject* textObject(const QString& name);
    bool writeLines(const QString& object, const QStringList& lines, bool literal);
    int linkIndex(const QString& link) const;

    Messenger& m_messenger;
    ReportTemplate m_template;
    bool m_failed = false;
    bool m_firstPageLandscape = false;
    const DataSet* m_data[2] = {nullptr, nullptr};
    int m_limits[2] = {-1, -1};
    std::function<void(int)> m_masterMoved;
    QHash<QString, QVariant> m_variables; // keys in lower case
    std::optional<QPageLayout> m_pageSetup;
    ProgressFactory* m_progress = nullptr;
    bool m_showProgress = true;
    PreviewPresenter* m_presenter = nullptr;
    PreparedReport m_prepared;
    QString m_footnote;

    void stampFootnote();

    friend class ReportBuilder;
};

} // namespace markora::reports
