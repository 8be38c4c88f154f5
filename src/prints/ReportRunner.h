#pragma once

#include "core/CursorControl.h"
#include "core/DataSet.h"
#include "core/Messenger.h"
#include "core/Result.h"
#include "core/SqlStatement.h"

#include <functional>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace markora {

struct AppServices;
class Tdata;
struct LoginContext;
class Messenger;
class CursorControl;
class ClassPickers;

namespace reports {
class ReportEngine;
class PreviewPresenter;
} // namespace reports

// What every print action of the main window shares, after the action's gate has passed
// (for the reports on a test the gate has already shown the test picker and checked that
// the results are processed): the class pickers, the class line, the queries opened under
// the busy cursor, and the report component with the presenter that shows its preview.
// One report from its template to the closed preview is a ReportRun over this runner.
// Print actions check no access level; the class pickers narrow what they offer where the
// pickers' own rules say so.
class ReportRunner
{
public:
    ReportRunner(AppServices& services, ClassPickers& classes, reports::ReportEngine& engine,
                 reports::PreviewPresenter& presenter);

    // The template file of that name in the folder "report" beside the program.
    static QString templatePath(const QString& fileName);
    // logo.bmp beside the program (it may not exist).
    static QString logoPath();

    // The class choice: the class list in the picker's order, or nullopt when the picker was
    // cancelled or confirmed with no class (the action then ends without a message of its own).
    // The class administration prints: the classes that have pupils, narrowed by access level.
    std::optional<QStringList> chooseClassGroup();

    // "BAGI KELAS " + the codes joined by single commas: BAGI KELAS 1A,1B.
    static QString classLine(const QStringList& classes);

    // Runs a store's read once on the data module, the busy cursor shown while it runs and
    // restored before anything is reported. A failure is reported and gives nullopt.
    std::optional<DataSet> read(const std::function<SqlResult(Tdata&)>& statement);
    // The same for a read that gives a Result: its value, or nullopt once its error's
    // message is shown.
    template <typename T, typename Read> std::optional<T> fetch(Read&& read)
    {
        std::optional<Result<T>> result;
        {
            BusyCursor busy(m_cursor);
            result.emplace(read(m_data));
        }
        if (!result->ok()) {
            m_messenger.error(result->error().message);
            return std::nullopt;
        }
        return std::move(*result).value();
    }

    // The installation owner's name (the school) and the current test's description.
    QString schoolName() const;
    QString testDescription() const;

    Tdata& data() { return m_data; }
    LoginContext& context() { return m_context; }
    Messenger& messenger() { return m_messenger; }
    CursorControl& cursor() { return m_cursor; }
    reports::ReportEngine& engine() { return m_engine; }
    reports::PreviewPresenter& presenter() { return m_presenter; }

    static QString readFailedMessage();

private:
    Tdata& m_data;
    LoginContext& m_context;
    Messenger& m_messenger;
    CursorControl& m_cursor;
    ClassPickers& m_classes;
    reports::ReportEngine& m_engine;
    reports::PreviewPresenter& m_presenter;
};

} // namespace markora
