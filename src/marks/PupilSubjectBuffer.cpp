#include "marks/PupilSubjectBuffer.h"

#include "core/SqlNames.h"
#include "marks/GradeKeys.h"

#include <algorithm>

namespace markora {

namespace {

const QString kKod = QStringLiteral("Kod");
const QString kName = QStringLiteral("NamaMPel");
const QString kMark = QStringLiteral("Markah");
const QString kGrade = QStringLiteral("Gred");

} // namespace

const QStringList& PupilSubjectBuffer::fieldNames()
{
    static const QStringList names{kKod, kName, kMark, kGrade};
    return names;
}

PupilSubjectBuffer::PupilSubjectBuffer(const GradingScheme& scheme, Kind kind)
    : m_kind(kind), m_rule(scheme, MarkEntryRule::Invalid::Refuse), m_rows(fieldNames())
{
}

void PupilSubjectBuffer::clear()
{
    m_rows.clearRows();
    m_refused.clear();
    m_marks.clear();
    m_editing.reset();
    m_loaded.clear();
}

QStringList PupilSubjectBuffer::load(const DataSet& testRow,
                                     const QHash<QString, QString>& subjectNames)
{
    clear();
    if (testRow.isEmpty())
        return {};
    QStringList codes;
    for (const QString& field : testRow.fieldNames())
        if (SqlNames::isMarkColumn(field))
            codes << SqlNames::subjectCodeOf(field);
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    for (const QString& code : codes) {
        const int g = testRow.fieldIndex(SqlNames::gradeColumn(code));
        m_rows.appendRow({code, subjectNames.value(code),
                          testRow.value(0, SqlNames::markColumn(code)),
                          g >= 0 ? testRow.value(0, g) : QVariant()});
        m_refused << false;
        m_marks << Mark();
    }
    QStringList messages;
    if (m_kind == Kind::Marks) {
        for (int r = 0; r < m_rows.rowCount(); ++r) {
            const MarkEntryRule::Outcome out = storeMark(r, m_rows.value(r, kMark));
            if (!out.stored)
                messages << out.message;
        }
    }
    m_loaded = shown();
    return messages;
}

MarkEntryRule::Outcome PupilSubjectBuffer::storeMark(int row, const QVariant& typed)
{
    const MarkEntryRule::Outcome out =
        m_rule.store(m_rows.text(row, kKod), typed, m_rows.value(row, kGrade));
    m_rows.setValue(row, kMark, out.stored ? out.mark.toVariant() : typed);
    m_rows.setValue(row, kGrade, out.grade);
    m_marks[row] = out.mark;
    m_refused[row] = !out.stored;
    if (!out.stored)
        m_editing = row;
    else if (m_editing == row)
        m_editing.reset();
    return out;
}

void PupilSubjectBuffer::storeGrade(int row, const QVariant& typed)
{
    const QString text = typed.isNull() ? QString() : typed.toString().trimmed().toUpper();
    m_rows.setValue(row, kGrade, text.isEmpty() ? QVariant() : QVariant(text));
}

QString PupilSubjectBuffer::finishEditing()
{
    QList<int> again;
    if (m_editing)
        again << *m_editing;
    for (int r = 0; r < m_refused.size(); ++r)
        if (m_refused.at(r) && r != m_editing)
            again << r;
    for (const int row : again) {
        const MarkEntryRule::Outcome out = storeMark(row, m_rows.value(row, kMark));
        if (!out.stored)
            return out.message;
    }
    return {};
}

MarkPaste::Outcome PupilSubjectBuffer::paste(int fromRow, const QStringList& values)
{
    MarkPaste::Outcome out;
    for (int i = 0; i < values.size(); ++i) {
        const int row = fromRow + i;
        if (row >= rowCount()) {
            out.pastLastRow = int(values.size()) - i;
            break;
        }
        const QString value = values.at(i).trimmed();
        bool refused = false;
        if (m_kind == Kind::Marks) {
            refused = !storeMark(row, value).stored;
            if (refused)
                storeMark(row, QVariant());
        } else {
            const std::optional<QChar> grade =
                value.size() == 1 ? GradeKeys::grade(value.front()) : std::nullopt;
            refused = !value.isEmpty() && !(grade && grade->isLetter());
            storeGrade(row, refused ? QVariant() : QVariant(value));
        }
        if (refused)
            out.refused << MarkPaste::Refused{row, values.at(i)};
    }
    return out;
}

bool PupilSubjectBuffer::isModified() const
{
    const QList<Shown> now = shown();
    if (now.size() != m_loaded.size())
        return true;
    auto same = [](const QVariant& a, const QVariant& b) {
        return a.isNull() == b.isNull() && a.toString() == b.toString();
    };
    for (qsizetype i = 0; i < now.size(); ++i)
        if (!same(now.at(i).mark, m_loaded.at(i).mark) ||
            !same(now.at(i).grade, m_loaded.at(i).grade))
            return true;
    return false;
}

QList<PupilSubjectBuffer::Shown> PupilSubjectBuffer::shown() const
{
    QList<Shown> out;
    for (int r = 0; r < m_rows.rowCount(); ++r)
        out << Shown{m_rows.value(r, kMark), m_rows.value(r, kGrade)};
    return out;
}

QList<PupilSubjectBuffer::Entry> PupilSubjectBuffer::entries() const
{
    QList<Entry> out;
    for (int r = 0; r < m_rows.rowCount(); ++r)
        out << Entry{m_rows.text(r, kKod), m_kind == Kind::Marks ? m_marks.value(r) : Mark(),
                     m_rows.value(r, kGrade)};
    return out;
}

} // namespace markora
