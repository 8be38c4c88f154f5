#include "cli/MarksCommands.h"

#include "cli/ArgumentPickers.h"
#include "cli/NoMarksWindows.h"
#include "cli/TrackingMessenger.h"
#include "core/ActionGate.h"
#include "core/ActionTable.h"
#include "core/AppServices.h"
#include "core/SqlNames.h"
#include "data/TestRows.h"
#include "marks/MarksActions.h"
#include "marks/MarkSheetTransfer.h"
#include "pickers/SubjectChoices.h"

#include <QFileInfo>

namespace markora {

namespace {

// A mark and its grade as one cell of show-marks: "85/A", "T/T", a grade alone, "-" for none.
QString markCell(const QVariant& mark, const QVariant& grade)
{
    const QString g = grade.toString();
    if (mark.isNull() || mark.toString().isEmpty())
        return g.isEmpty() ? QStringLiteral("-") : g;
    return mark.toString() + QLatin1Char('/') + (g.isEmpty() ? QStringLiteral("-") : g);
}

} // namespace

int MarksCommands::marks(const QString& command)
{
    const bool sheet = command == QLatin1String("marks-sheet");
    const bool importing = command == QLatin1String("import-marks");
    const bool showing = command == QLatin1String("show-marks");
    const bool deleting = command == QLatin1String("delete-marks");
    QStringList valued = {QStringLiteral("--class")};
    if (!deleting)
        valued << QStringLiteral("--subject");
    if (sheet)
        valued << QStringLiteral("--output");
    if (importing)
        valued << QStringLiteral("--encoding");
    if (const QString problem = m_options.optionProblem(valued); !problem.isEmpty())
        return usage(problem);
    const QStringList positional = m_options.positional(valued);
    if (positional.size() != (importing ? 2 : 1))
        return usage(QStringLiteral("Penggunaan: markora-cli %1").arg(m_session.synopsis));
    const QString classCode =
        m_options.option(QStringLiteral("--class")).value_or(QString()).trimmed().toUpper();
    if (classCode.isEmpty())
        return usage(QStringLiteral("%1 memerlukan --class KELAS.").arg(command));
    const std::optional<QString> subject = m_options.option(QStringLiteral("--subject"));
    if ((sheet || importing) && !subject)
        return usage(QStringLiteral("%1 memerlukan --subject KOD.").arg(command));
    if (subject && !SqlNames::isSubjectCode(*subject))
        return usage(QStringLiteral("Kod mata pelajaran tidak sah: %1").arg(*subject));
    QString path;
    if (sheet) {
        path = m_options.option(QStringLiteral("--output")).value_or(QString());
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix != QLatin1String("xlsx") && suffix != QLatin1String("csv"))
            return usage(QStringLiteral("Jenis fail tidak dikenali: %1 (gunakan .xlsx atau .csv).")
                             .arg(path));
        // Before the class's rows are prepared.
        if (!outputAllowed(path))
            return Failure;
    } else if (importing) {
        path = positional.at(1);
    }
    const std::optional<QString> encoding = textEncodingOption();
    if (!encoding)
        return Failure;

    // A class teacher works on his own class only: another class named is refused rather
    // than silently replaced by his own.
    if (m_context.accessLevel == AccessLevel::GuruKelas && classCode != m_context.userClass) {
        m_messenger->error(QStringLiteral("Guru Kelas hanya boleh memilih kelas sendiri (%1).")
                               .arg(m_context.userClass));
        return Failure;
    }

    ArgumentPickers pickers(m_data, *m_messenger);
    pickers.testName = positional.at(0);
    pickers.markClass = classCode;
    const QString action = sheet || importing ? QStringLiteral("acEditMarkahBySubject")
                           : deleting         ? QStringLiteral("acDeleteMarks")
                                              : QStringLiteral("acEditMarkIndividual");
    const ActionSpec* actionRow = ActionTable::find(action);
    if (!actionRow)
        return Failure;
    ActionGate gate(m_data, m_context, *m_messenger, pickers);
    if (gate.run(*actionRow) != ActionGate::Outcome::Pass)
        return Failure;

    // The subjects the subject picker offers for this test.
    QList<ChoiceItem> items = sheet || importing
                                  ? SubjectChoices::knownOfTest(m_data, m_context.currentTest)
                                  : SubjectChoices::everyOfTest(m_data, m_context.currentTest);
    QString subjectText;
    if (subject) {
        ChoiceItem chosen;
        for (const ChoiceItem& item : items)
            if (item.code == *subject)
                chosen = item;
        subjectText = chosen.text;
        if (subjectText.isEmpty()) {
            m_messenger->error(QStringLiteral("Mata pelajaran %1 tiada dalam fail ujian %2.")
                                   .arg(*subject, m_context.currentTest));
            return Failure;
        }
        m_context.chosenSubject = *subject;
        items = {chosen};
    }

    TrackingMessenger tracking(*m_messenger);
    AppServices services{m_data, m_context, tracking, m_cursor, m_progress};
    NoMarksWindows windows;
    MarksActions actions(services, pickers, pickers, windows);
    if (deleting) {
        actions.deleteMarks();
        return tracking.errors > 0 || tracking.declined ? Failure : Success;
    }
    if (showing)
        return showMarks(items);

    MarkSheetTransfer transfer(services);
    if (sheet) {
        if (actions.prepareRows() != MarksActions::Prepared::Ready)
            return Failure;
        return transfer.writeSheet(*subject, subjectText, QFileInfo(path).absoluteFilePath())
                   ? Success
                   : Failure;
    }
    // The file is read before the rows are prepared: a file refused as such changes nothing.
    const std::optional<MarkSheetTransfer::Filled> filled = transfer.readFilled(path, *encoding);
    if (!filled)
        return Failure;
    noteGuessedEncoding(*encoding, filled->encoding);
    if (actions.prepareRows() != MarksActions::Prepared::Ready)
        return Failure;
    return transfer.importSheet(*subject, *filled) ? Success : Failure;
}

int MarksCommands::showMarks(const QList<ChoiceItem>& subjectItems)
{
    const QStringList codes = choiceCodes(subjectItems);
    if (codes.isEmpty()) {
        m_messenger->information(
            QStringLiteral("Fail ujian %1 tiada mata pelajaran.").arg(m_context.currentTest));
        return Success;
    }
    const TestRows rows(m_data, m_context.currentTest);
    const std::optional<QList<PupilMarks>> read =
        rows.rowsOfClass(m_context.chosenClass, codes, {SortKey::Name});
    if (!read) {
        m_messenger->error(m_data.connectionLost()
                               ? Tdata::lostConnectionMessage()
                               : MarksActions::readFailedMessage(m_context.currentTest));
        return Failure;
    }
    if (read->isEmpty()) {
        m_messenger->information(QStringLiteral("Markah bagi murid kelas %1 tiada dalam ujian %2.")
                                     .arg(m_context.chosenClass, m_context.currentTest));
        return Success;
    }
    int idWidth = 2;
    int nameWidth = 10;
    for (const PupilMarks& p : *read) {
        idWidth = qMax(idWidth, int(QString::number(p.pupilId).size()));
        nameWidth = qMax(nameWidth, int(p.namaMurid.size()));
    }
    printLine(
        m_out,
        QStringLiteral("Ujian %1, kelas %2").arg(m_context.currentTest, m_context.chosenClass));
    QString head = QStringLiteral("%1  %2")
                       .arg(QStringLiteral("ID"), idWidth)
                       .arg(QStringLiteral("NAMA MURID"), -nameWidth);
    for (const QString& code : codes)
        head += QStringLiteral("  %1").arg(code, -5);
    auto rightTrimmed = [](QString text) {
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        return text;
    };
    printLine(m_out, rightTrimmed(head));
    for (const PupilMarks& p : *read) {
        QString line =
            QStringLiteral("%1  %2").arg(p.pupilId, idWidth).arg(p.namaMurid, -nameWidth);
        for (int i = 0; i < codes.size(); ++i)
            line += QStringLiteral("  %1").arg(markCell(p.marks.value(i), p.grades.value(i)), -5);
        printLine(m_out, rightTrimmed(line));
    }
    return Success;
}

} // namespace markora
