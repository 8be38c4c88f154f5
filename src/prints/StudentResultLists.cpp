#include "prints/StudentResultLists.h"

#include "core/ClassPickers.h"
#include "core/CursorControl.h"
#include "core/LoginContext.h"
#include "core/Messenger.h"
#include "core/SortPicker.h"
#include "core/SqlNames.h"
#include "core/SubjectPickers.h"
#include "core/Tdata.h"
#include "data/ReportQueries.h"
#include "data/SubjectStore.h"
#include "prints/GradeAverages.h"
#include "prints/ReportRun.h"
#include "prints/ReportRunner.h"
#include "reports/ReportEngine.h"

#include <QHash>

namespace markora {

namespace {

// The extra columns: header, cell, display format. The Darjah position is headed "KedD" on
// the subjects' list and "KedT" on the grade analysis.
ListColumn extraColumn(ResultColumn column, bool subjects)
{
    switch (column) {
    case ResultColumn::Jumlah:
        return {QStringLiteral("Jum"), QStringLiteral("[\"Jumlah\"]"), {}, {}};
    case ResultColumn::Peratus:
        return {
            QStringLiteral("Prts"), QStringLiteral("[\"Peratus\"]"), QStringLiteral("##0.00"), {}};
    case ResultColumn::GredPurata:
        return {QStringLiteral("GP"), QStringLiteral("[\"GP\"]"), QStringLiteral("0.000"), {}};
    case ResultColumn::KedKelas:
        return {QStringLiteral("KedK"), QStringLiteral("[\"KedKelas\"]"), {}, {}};
    case ResultColumn::KedTingkatan:
        return {subjects ? QStringLiteral("KedD") : QStringLiteral("KedT"),
                QStringLiteral("[\"KedTingkatan\"]"),
                {},
                {}};
    }
    return {};
}

void addExtra(QList<ListColumn>& columns, const QList<ResultColumn>& extra, bool subjects)
{
    // Always in the check boxes' order, whatever order they were ticked in.
    for (ResultColumn column : ResultListOrder::allColumns())
        if (extra.contains(column))
            columns << extraColumn(column, subjects);
}

void addIndexNumber(QList<ListColumn>& columns, ExamLevel examLevel)
{
    if (examLevel == ExamLevel::RealExamination)
        columns << ListColumn{
            QStringLiteral("A Gil"), QStringLiteral("[copy([\"AngkaGiliran\"],6,4)]"), {}, {}};
}

} // namespace

StudentResultLists::StudentResultLists(ReportRunner& runner, ClassPickers& classes,
                                       SubjectPickers& subjects, SortPicker& sort)
    : m_runner(runner), m_classes(classes), m_subjects(subjects), m_sort(sort)
{
}

QString StudentResultLists::subjectsTitle()
{
    return QStringLiteral("SENARAI KEPUTUSAN MURID - MATA PELAJARAN");
}

QString StudentResultLists::analysisTitle()
{
    return QStringLiteral("SENARAI KEPUTUSAN MURID - ANALISIS BILANGAN GRED-GRED YANG DIPEROLEHI");
}

QString StudentResultLists::noteText()
{
    return QStringLiteral("* Mata pelajaran yang tidak diambil kira dlm pengiraan jumlah, peratus, "
                          "gred purata dan kedudukan.");
}

QString StudentResultLists::tooManyColumnsMessage()
{
    return QStringLiteral("Bilangan medan-medan yang pilih melebihi lebar kertas.\rSila kurangkan "
                          "bilangan medan yang dipilih.");
}

QList<ListColumn> StudentResultLists::subjectColumns(ExamLevel examLevel,
                                                     const QList<ListSubject>& subjects,
                                                     const QList<ResultColumn>& extra)
{
    QList<ListColumn> columns;
    addIndexNumber(columns, examLevel);
    for (const ListSubject& s : subjects) {
        const QString mark = SqlNames::markColumn(s.code);
        const QString grade = SqlNames::gradeColumn(s.code);
        ListColumn c;
        c.header = s.counted ? s.ringkas : s.ringkas + QLatin1Char('*');
        c.cell = examLevel == ExamLevel::RealExamination
                     ? QStringLiteral("[\"%1\"]").arg(grade)
                     : QStringLiteral("[\"%1\"]-[\"%2\"]").arg(mark, grade);
        // True for a grade after C: D, E and T.
        c.highlight = QStringLiteral("[%1] > 'C'").arg(grade);
        columns << c;
    }
    addExtra(columns, extra, true);
    return columns;
}

QList<ListColumn> StudentResultLists::analysisColumns(ExamLevel examLevel,
                                                      const QList<ResultColumn>& extra)
{
    QList<ListColumn> columns;
    addIndexNumber(columns, examLevel);
    for (const char* grade : {"A", "B", "C", "D", "E"})
        columns << ListColumn{QString::fromLatin1(grade),
                              QStringLiteral("[\"Bil%1\"]").arg(QLatin1String(grade)),
                              {},
                              {}};
    addExtra(columns, extra, false);
    return columns;
}

bool StudentResultLists::needsNote(const QList<ListSubject>& subjects)
{
    for (const ListSubject& s : subjects)
        if (!s.counted)
            return true;
    return false;
}

QList<ListSubject> StudentResultLists::subjectsOf(const QStringList& codes, ExamLevel examLevel,
                                                  Tdata& data, bool* ok)
{
    const std::optional<QList<Subject>> all = SubjectStore::all(data);
    *ok = all.has_value();
    QHash<QString, Subject> byCode;
    for (const Subject& s : all.value_or(QList<Subject>()))
        byCode.insert(s.kod, s);
    QList<ListSubject> out;
    for (const QString& code : codes) {
        const auto found = byCode.constFind(code);
        if (found == byCode.constEnd())
            out << ListSubject{code, QString(), true};
        else
            out << ListSubject{code, found->ringkas,
                               GradeAverages::countedInResults(found->ambilKira, examLevel)};
    }
    return out;
}

bool StudentResultLists::printStudentsSubjects()
{
    return print(true);
}

bool StudentResultLists::printGradesAnalysis()
{
    return print(false);
}

bool StudentResultLists::print(bool subjects)
{
    LoginContext& context = m_runner.context();
    const ExamLevel examLevel = context.examLevel.value_or(ExamLevel::SchoolTest);
    const std::optional<QStringList> classes = m_classes.pickClassesInTest(context);
    if (!classes || classes->isEmpty())
        return false;
    QStringList codes;
    if (subjects) {
        const std::optional<QStringList> chosen = m_subjects.pickSubjectsOfTest(context);
        if (!chosen || chosen->isEmpty())
            return false;
        codes = *chosen;
    }
    const std::optional<ResultListOrder> order = m_sort.pickResultListOrder(examLevel);
    if (!order)
        return false;
    if (subjects && codes.size() + order->columns.size() > maxColumns) {
        m_runner.messenger().error(tooManyColumnsMessage());
        return false;
    }

    QList<ListColumn> columns;
    QList<ListSubject> headed;
    if (subjects) {
        bool read = false;
        {
            BusyCursor busy(m_runner.cursor());
            headed = subjectsOf(codes, examLevel, m_runner.data(), &read);
        }
        if (!read) {
            m_runner.messenger().error(ReportRunner::readFailedMessage());
            return false;
        }
        columns = subjectColumns(examLevel, headed, order->columns);
    } else {
        columns = analysisColumns(examLevel, order->columns);
    }

    std::optional<DataSet> rows = m_runner.fetch<DataSet>([&](Tdata& data) {
        return ReportQueries::resultListRows(data, context.currentTest, *classes, *order);
    });
    if (!rows)
        return false;

    ReportRun run(m_runner);
    if (!run.load(templateName()))
        return false;
    run.bindMaster(std::move(*rows));
    using S = ReportRun::Standard;
    run.writeStandard(S::Sekolah | S::UserName | S::Keterangan | S::Tajuk,
                      subjects ? subjectsTitle() : analysisTitle());
    // The note explains the "*": without one the template's blank line stays.
    if (subjects && needsNote(headed))
        run.write(QStringLiteral("Catatan"), noteText());
    if (!fillSlots(columns))
        return false;
    if (columns.size() > portraitSlots) {
        reports::ReportEngine& engine = m_runner.engine();
        engine.setFirstPageLandscape();
        engine.setShowProgress(false);
    }
    return run.show();
}

bool StudentResultLists::fillSlots(const QList<ListColumn>& columns)
{
    reports::ReportEngine& engine = m_runner.engine();
    bool ok = true;
    for (int i = 0; i < columns.size(); ++i) {
        const ListColumn& c = columns.at(i);
        const int slot = i + 1;
        ok = engine.setText(headerObject(slot), c.header) && ok;
        ok = engine.setExpression(cellObject(slot), c.cell) && ok;
        if (!c.format.isEmpty())
            ok = engine.setDisplayFormat(cellObject(slot), c.format) && ok;
        if (!c.highlight.isEmpty())
            ok = engine.setHighlight(cellObject(slot), c.highlight) && ok;
    }
    // The slots left over draw nothing of their own: no frame and no fill, lines untouched.
    for (int slot = int(columns.size()) + 1; ok; ++slot) {
        const bool hasHeader = engine.hasObject(headerObject(slot));
        const bool hasCell = engine.hasObject(cellObject(slot));
        if (!hasHeader && !hasCell)
            break;
        for (const QString& name : {headerObject(slot), cellObject(slot)}) {
            if (!engine.hasObject(name))
                continue;
            reports::ReportObject* o = engine.findObject(name);
            o->frame = 0;
            o->fill = QColor();
        }
    }
    return ok && !engine.failed();
}

} // namespace markora
