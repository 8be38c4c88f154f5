#include "data/Completeness.h"

#include "core/Tdata.h"
#include "data/SubjectStore.h"

#include <QHash>
#include <QSet>

namespace markora {

namespace {

// The classes asked for, or every class of the test.
std::optional<QStringList> classesOf(const TestRows& rows,
                                     const std::optional<QStringList>& classes)
{
    if (classes)
        return *classes;
    const std::optional<QList<ClassInTest>> inTest = rows.classes();
    if (!inTest)
        return std::nullopt;
    QStringList codes;
    for (const ClassInTest& c : *inTest)
        codes << c.kod;
    return codes;
}

QString readFailed(Tdata& data)
{
    return data.connectionLost() ? Tdata::lostConnectionMessage()
                                 : QStringLiteral("Gagal membaca data.");
}

} // namespace

TestRows::Entered Completeness::enteredFor(ExamLevel examLevel)
{
    return examLevel == ExamLevel::RealExamination ? TestRows::Entered::Grades
                                                   : TestRows::Entered::Marks;
}

std::optional<QList<MissingLine>> Completeness::check(Tdata& data, const QString& testName,
                                                      ExamLevel examLevel,
                                                      const std::optional<QStringList>& classes,
                                                      QString* error)
{
    const TestRows rows(data, testName);
    const std::optional<QStringList> codes = rows.subjectCodes();
    const std::optional<QStringList> classCodes = codes ? classesOf(rows, classes) : std::nullopt;
    const std::optional<QList<MissingCount>> counts =
        classCodes ? rows.missingCounts(*classCodes, *codes, enteredFor(examLevel)) : std::nullopt;
    const std::optional<QList<Subject>> subjects = counts ? SubjectStore::all(data) : std::nullopt;
    if (!subjects) {
        if (error)
            *error = readFailed(data);
        return std::nullopt;
    }
    QHash<QString, QString> names;
    for (const Subject& s : *subjects)
        names.insert(s.kod.trimmed(), s.nama);

    QList<MissingLine> lines;
    // Only the few are named: their classes and subjects alone are read pupil by pupil.
    QStringList fewClasses, fewCodes;
    for (const MissingCount& c : *counts) {
        lines << MissingLine{c.kelas, c.code, names.value(c.code), c.pupils, {}};
        if (c.pupils <= namesUpTo) {
            if (!fewClasses.contains(c.kelas))
                fewClasses << c.kelas;
            if (!fewCodes.contains(c.code))
                fewCodes << c.code;
        }
    }
    if (!fewClasses.isEmpty()) {
        QStringList ordered;
        for (const QString& code : *codes)
            if (fewCodes.contains(code))
                ordered << code;
        const std::optional<QList<MissingEntry>> entries =
            rows.missingEntries(fewClasses, ordered, enteredFor(examLevel));
        if (!entries) {
            if (error)
                *error = readFailed(data);
            return std::nullopt;
        }
        QHash<QString, QStringList> byLine;
        for (const MissingEntry& e : *entries)
            byLine[e.kelas + QLatin1Char('\n') + e.code] << e.namaMurid.trimmed();
        for (MissingLine& line : lines)
            if (line.pupils <= namesUpTo)
                line.names = byLine.value(line.kelas + QLatin1Char('\n') + line.code);
    }
    return lines;
}

int Completeness::total(const QList<MissingLine>& lines)
{
    int n = 0;
    for (const MissingLine& line : lines)
        n += line.pupils;
    return n;
}

QStringList Completeness::entryFields()
{
    return {QStringLiteral("Kelas"),   QStringLiteral("NamaKelas"),
            QStringLiteral("KodMPel"), QStringLiteral("MataPelajaran"),
            QStringLiteral("IDMurid"), QStringLiteral("NamaMurid")};
}

QStringList Completeness::entryHeadings()
{
    return {QStringLiteral("Kelas"),    QStringLiteral("Nama Kelas"),
            QStringLiteral("Kod"),      QStringLiteral("Mata Pelajaran"),
            QStringLiteral("ID Murid"), QStringLiteral("Nama Murid")};
}

std::optional<DataSet> Completeness::entries(Tdata& data, const QString& testName,
                                             ExamLevel examLevel, const QStringList& classes,
                                             QString* error)
{
    const TestRows rows(data, testName);
    const std::optional<QStringList> codes = rows.subjectCodes();
    const std::optional<QList<MissingEntry>> entries =
        codes ? rows.missingEntries(classes, *codes, enteredFor(examLevel)) : std::nullopt;
    const std::optional<QList<ClassInTest>> classNames = entries ? rows.classes() : std::nullopt;
    const std::optional<QList<Subject>> subjects =
        classNames ? SubjectStore::all(data) : std::nullopt;
    if (!subjects) {
        if (error)
            *error = readFailed(data);
        return std::nullopt;
    }
    QHash<QString, QString> subjectNames, classNamesByCode;
    for (const Subject& s : *subjects)
        subjectNames.insert(s.kod.trimmed(), s.nama);
    for (const ClassInTest& c : *classNames)
        classNamesByCode.insert(c.kod, c.nama);
    DataSet out(entryFields());
    for (const MissingEntry& e : *entries)
        out.appendRow({e.kelas, classNamesByCode.value(e.kelas), e.code, subjectNames.value(e.code),
                       e.pupilId, e.namaMurid.trimmed()});
    return out;
}

QStringList Completeness::headings()
{
    return {QStringLiteral("Kelas"), QStringLiteral("Mata Pelajaran"), QStringLiteral("Bil Murid"),
            QStringLiteral("Nama Murid")};
}

QString Completeness::namesText(const MissingLine& line)
{
    return line.names.isEmpty() ? QStringLiteral("-") : line.names.join(QStringLiteral(", "));
}

} // namespace markora
