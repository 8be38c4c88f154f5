// The rule that stores a typed mark, with its two ways with a wrong mark, and the keys the
// entry grids let through.
#include "marks/GradeKeys.h"
#include "marks/MarkEntryRule.h"
#include "marks/MarkPaste.h"
#include "marks/PupilSubjectBuffer.h"
#include "marks/SubjectMarkBuffer.h"
#include "results/GradingScheme.h"

#include <QtTest>

using namespace markora;

// Exercises the mark rules purely in memory, with rows built by hand instead of read from a
// database. The tests climb from single values to whole screens: Mark::parse() turns typed text
// into a mark, MarkEntryRule adds the grade or refuses, and the subject and pupil buffers apply
// this to rows that are loaded, typed into or pasted over. The data functions hold the expected
// results, so a change of rule normally shows as one named row failing.
class TestMarkRules : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void store_data();
    void store();
    void keys_data();
    void keys();
    void subjectBufferFill();
    void pupilBufferLoad();
    void pupilBufferEditing();
    void pupilBufferSeveralRefused();
    void gradeBuffer();
    void pastedColumn_data();
    void pastedColumn();
    void pasteIntoBuffers_data();
    void pasteIntoBuffers();
    void changedSinceLoad();

private:
    // Bounds for subject 01 alone: 80 and up is A, 65 B, 50 C, 40 D and anything lower E. Each
    // bound belongs to the better grade, so 65 earns B and 64 earns C. Other codes have no bounds
    // unless a test adds them.
    static GradingScheme scheme()
    {
        GradingScheme s;
        s.set(QStringLiteral("01"), SubjectBounds{{80, 65, 50, 40}});
        return s;
    }
};

// A kind of -1 marks input that must be refused; its value and text columns are then fillers that
// parse() does not look at.
void TestMarkRules::parse_data()
{
    QTest::addColumn<QVariant>("typed");
    QTest::addColumn<int>("kind"); // Mark::Kind; -1: refused
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");    // as stored and shown
    QTest::addColumn<QString>("message"); // when refused
    // Taken from Mark here, while store_data() spells the same texts out, so a changed wording is
    // caught there.
    const QString above = Mark::aboveHundredMessage();
    const QString notNumber = Mark::notNumberMessage();
    const int none = int(Mark::Kind::None);
    const int absent = int(Mark::Kind::Absent);
    const int score = int(Mark::Kind::Score);
    // Wraps the text in a QVariant, which keeps an empty string distinct from the null QVariant of
    // the first row.
    auto s = [](const char* t) { return QVariant(QString::fromLatin1(t)); };
    QTest::newRow("null") << QVariant() << none << 0 << QString() << QString();
    QTest::newRow("empty") << s("") << none << 0 << QString() << QString();
    QTest::newRow("blanks") << s(" \t ") << none << 0 << QString() << QString();
    QTest::newRow("T") << s("T") << absent << 0 << QStringLiteral("T") << QString();
    QTest::newRow("t with blanks") << s(" t ") << absent << 0 << QStringLiteral("T") << QString();
    QTest::newRow("0") << s("0") << score << 0 << QStringLiteral("0") << QString();
    QTest::newRow("000") << s("000") << score << 0 << QStringLiteral("0") << QString();
    QTest::newRow("085") << s("085") << score << 85 << QStringLiteral("85") << QString();
    QTest::newRow("100") << s("100") << score << 100 << QStringLiteral("100") << QString();
    QTest::newRow("0100") << s("0100") << score << 100 << QStringLiteral("100") << QString();
    QTest::newRow("a number cell")
        << QVariant(57) << score << 57 << QStringLiteral("57") << QString();
    QTest::newRow("101") << s("101") << -1 << 0 << QString() << above;
    // Kept in eight bits, 256 would turn into 0, a valid mark.
    QTest::newRow("256 (no wrap)") << s("256") << -1 << 0 << QString() << above;
    // This is 2^32 + 100: cut to 32 bits it would pass as the valid mark 100, so size has to be
    // judged without overflow.
    QTest::newRow("many digits") << s("4294967396") << -1 << 0 << QString() << above;
    QTest::newRow("TT") << s("TT") << -1 << 0 << QString() << notNumber;
    // Equal to 0 as a number, but the sign is not a digit, so it is refused as not a number
    // instead of being read as 0.
    QTest::newRow("minus zero") << s("-0") << -1 << 0 << QString() << notNumber;
    QTest::newRow("inner blank") << s("8 5") << -1 << 0 << QString() << notNumber;
    // These are the digits 8 and 5 in another script. Unicode counts them as digits, yet the rule
    // takes only 0 to 9.
    QTest::newRow("Arabic-Indic digits")
        << QVariant(QStringLiteral("\u0668\u0665")) << -1 << 0 << QString() << notNumber;
}

// The one mark rule: what a typed or stored text is, and how it is written back.
void TestMarkRules::parse()
{
    QFETCH(QVariant, typed);
    QFETCH(int, kind);
    QFETCH(int, value);
    QFETCH(QString, text);
    QFETCH(QString, message);
    const Result<Mark> parsed = Mark::parse(typed);
    QCOMPARE(parsed.ok(), kind >= 0);
    if (!parsed) {
        QCOMPARE(parsed.error().message, message);
        return;
    }
    const Mark mark = *parsed;
    QCOMPARE(int(mark.kind()), kind);
    QCOMPARE(mark.value(), value);
    QCOMPARE(mark.text(), text);
    // Null, and not merely empty, exactly when there is no mark; the same must hold for the
    // variant that goes into a row.
    QCOMPARE(mark.text().isNull(), mark.isNone());
    QCOMPARE(mark.toVariant().isNull(), mark.isNone());
    // What is stored reads back as the same mark.
    const Result<Mark> again = Mark::parse(mark.toVariant());
    QVERIFY(again.ok());
    QCOMPARE(*again, mark);
    QCOMPARE(mark == Mark::absent(), kind == int(Mark::Kind::Absent));
}

// Covers the rule with its grade. The before column matters in two cases: a subject without
// bounds, and a refused mark, where the grade must come back untouched.
void TestMarkRules::store_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QVariant>("typed");
    QTest::addColumn<QVariant>("before"); // the row's grade before the rule
    QTest::addColumn<QVariant>("mark");   // what the row holds after it (both ways alike
    QTest::addColumn<QVariant>("grade");  // for a valid mark)
    QTest::addColumn<QString>("message"); // empty: the mark is valid

    const QVariant null;
    const QString code = QStringLiteral("01");
    // The two messages differ only in the final full stop: with it for a number above 100, without
    // it for text that is no number. Dropping or adding one here would mix up the two cases.
    const QString above = QStringLiteral("Nilai markah tidak sah.");
    const QString notNumber = QStringLiteral("Nilai markah tidak sah");
    auto s = [](const char* t) { return QVariant(QString::fromLatin1(t)); };

    QTest::newRow("85") << code << s("85") << null << s("85") << s("A") << QString();
    QTest::newRow("085 loses its zero")
        << code << s("085") << null << s("85") << s("A") << QString();
    QTest::newRow("007") << code << s("007") << null << s("7") << s("E") << QString();
    QTest::newRow("100") << code << s("100") << null << s("100") << s("A") << QString();
    QTest::newRow("0") << code << s("0") << null << s("0") << s("E") << QString();
    QTest::newRow("000") << code << s("000") << null << s("0") << s("E") << QString();
    QTest::newRow("bound 65 earns B") << code << s("65") << null << s("65") << s("B") << QString();
    QTest::newRow("64") << code << s("64") << null << s("64") << s("C") << QString();
    QTest::newRow("40 is D") << code << s("40") << null << s("40") << s("D") << QString();
    QTest::newRow("39 is E") << code << s("39") << null << s("39") << s("E") << QString();
    // Absence sets the grade to T whatever stood there before.
    QTest::newRow("T") << code << s("T") << s("A") << s("T") << s("T") << QString();
    QTest::newRow("t from a spreadsheet")
        << code << s("t") << null << s("T") << s("T") << QString();
    // Taking the mark away takes its grade away too, so the old B must not survive.
    QTest::newRow("null") << code << null << s("B") << null << null << QString();
    QTest::newRow("blank is no mark") << code << s("  ") << s("B") << null << null << QString();
    // 42 has no bounds in scheme(), so nothing can be graded: the mark is still tidied from 085 to
    // 85, but the grade C stays.
    QTest::newRow("unknown subject keeps grade")
        << QStringLiteral("42") << s("085") << s("C") << s("85") << s("C") << QString();
    QTest::newRow("101") << code << s("101") << s("A") << null << null << above;
    // Leading zeros do not count, so this is judged as 101 and not by its length.
    QTest::newRow("0101 is 101") << code << s("0101") << s("A") << null << null << above;
    QTest::newRow("1000") << code << s("1000") << s("A") << null << null << above;
    // Twenty nines do not fit in 64 bits either, and must still be reported as above 100, not as
    // no number.
    QTest::newRow("many digits") << code << s("99999999999999999999") << s("A") << null << null
                                 << above;
    // T means absent only when it stands alone; with a digit on either side the text is refused.
    QTest::newRow("T5") << code << s("T5") << s("A") << null << null << notNumber;
    QTest::newRow("t5") << code << s("t5") << s("A") << null << null << notNumber;
    QTest::newRow("1T") << code << s("1T") << s("A") << null << null << notNumber;
    QTest::newRow("minus") << code << s("-3") << s("A") << null << null << notNumber;
    QTest::newRow("plus") << code << s("+5") << s("A") << null << null << notNumber;
    QTest::newRow("decimal") << code << s("85.5") << s("A") << null << null << notNumber;
}

// Sends each row through both ways of treating a wrong mark. For a valid mark the two must agree;
// for a wrong one, Empty stores a cleared row and Refuse stores nothing.
void TestMarkRules::store()
{
    QFETCH(QString, code);
    QFETCH(QVariant, typed);
    QFETCH(QVariant, before);
    QFETCH(QVariant, mark);
    QFETCH(QVariant, grade);
    QFETCH(QString, message);
    const GradingScheme s = scheme();

    // Entry by subject and the import: a wrong mark is emptied and the row stored.
    const MarkEntryRule::Outcome emptied =
        MarkEntryRule(s, MarkEntryRule::Invalid::Empty).store(code, typed, before);
    QVERIFY(emptied.stored);
    QCOMPARE(emptied.message, message);
    // Nullness is compared separately because a null variant and an empty string give equal text,
    // so the string comparison alone would miss a blank stored in place of null.
    QCOMPARE(emptied.mark.toVariant().isNull(), mark.isNull());
    QCOMPARE(emptied.mark.text(), mark.toString());
    QCOMPARE(emptied.grade.isNull(), grade.isNull());
    QCOMPARE(emptied.grade.toString(), grade.toString());

    // Entry by pupil: a wrong mark stays as typed, its row is not stored.
    const MarkEntryRule::Outcome refused =
        MarkEntryRule(s, MarkEntryRule::Invalid::Refuse).store(code, typed, before);
    QCOMPARE(refused.message, message);
    // With Refuse, stored and message are two sides of one fact: a row is stored exactly when
    // there is no message.
    QCOMPARE(refused.stored, message.isEmpty());
    if (message.isEmpty()) {
        QCOMPARE(refused.mark.text(), mark.toString());
        QCOMPARE(refused.grade.toString(), grade.toString());
    } else {
        // The rule holds no mark; the buffer of entry by pupil keeps what was typed.
        QCOMPARE(refused.mark, Mark());
        QCOMPARE(refused.grade, before);
        // Builds a one-row pupil record with the mark and grade columns of this subject, m01 and
        // g01 for code 01.
        DataSet row({QStringLiteral("m") + code, QStringLiteral("g") + code});
        row.appendRow({QStringLiteral("T"), before}); // absent: its grade is T
        PupilSubjectBuffer buffer(s, PupilSubjectBuffer::Kind::Marks);
        buffer.load(row, {});
        // Read after load() and not taken from before, since loading grades the T again and
        // replaces the A given above.
        const QVariant gradeBefore = buffer.rows().value(0, QStringLiteral("Gred"));
        QVERIFY(!buffer.storeMark(0, typed).stored);
        // The text stays exactly as typed, so 0101 is still shown as 0101 and not as 101.
        QCOMPARE(buffer.rows().value(0, QStringLiteral("Markah")), typed);
        QCOMPARE(buffer.rows().value(0, QStringLiteral("Gred")), gradeBefore);
    }
}

// The same keys are tried against both columns, since they let different ones through. Letters
// that pass come out in upper case, whichever case was typed.
void TestMarkRules::keys_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("mark");  // what passes into the mark column
    QTest::addColumn<QString>("grade"); // what passes into the grade column

    QTest::newRow("digits") << QStringLiteral("0123456789") << QStringLiteral("0123456789")
                            << QString();
    QTest::newRow("t and T") << QStringLiteral("tT") << QStringLiteral("TT")
                             << QStringLiteral("TT");
    QTest::newRow("grades") << QStringLiteral("abcdeABCDE") << QString()
                            << QStringLiteral("ABCDEABCDE");
    // R is a grade but not a mark, unlike T, which passes into both columns.
    QTest::newRow("R and r") << QStringLiteral("rR") << QString() << QStringLiteral("RR");
    QTest::newRow("other letters") << QStringLiteral("fFzZ") << QString() << QString();
    QTest::newRow("signs and space") << QStringLiteral("-+. ,") << QString() << QString();
    // Control keys have to pass, or a cell could be neither corrected nor left with Enter.
    QTest::newRow("backspace and Enter")
        << QStringLiteral("\b\r") << QStringLiteral("\b\r") << QStringLiteral("\b\r");
}

// Filters one character at a time: an empty optional drops the key, otherwise the returned
// character is kept. Typing tT therefore yields TT.
void TestMarkRules::keys()
{
    QFETCH(QString, typed);
    QFETCH(QString, mark);
    QFETCH(QString, grade);
    QString m, g;
    for (const QChar c : typed) {
        if (const auto k = GradeKeys::mark(c))
            m += *k;
        if (const auto k = GradeKeys::grade(c))
            g += *k;
    }
    QCOMPARE(m, mark);
    QCOMPARE(g, grade);
}

// The rows of a class come in with the engine's field names (lower case on PostgreSQL); each
// is stored through the rule: grades follow the bounds of now, a wrong stored mark is
// emptied with its message.
void TestMarkRules::subjectBufferFill()
{
    // Lower-case names as PostgreSQL gives them; the buffer has to match them without regard to
    // case.
    DataSet read({QStringLiteral("id"), QStringLiteral("namamurid"), QStringLiteral("kelas"),
                  QStringLiteral("jantina"), QStringLiteral("markah"), QStringLiteral("gred")});
    read.appendRow({1, QStringLiteral("ALI"), QStringLiteral("4A"), QStringLiteral("L"),
                    QStringLiteral("085"), QStringLiteral("C")});
    read.appendRow({2, QStringLiteral("BALA"), QStringLiteral("4A"), QStringLiteral("L"),
                    QStringLiteral("1T"), QStringLiteral("A")});
    // No mark but an old grade B: the grade must go, and without a message, since a missing mark
    // is not a wrong one.
    read.appendRow({3, QStringLiteral("CHONG"), QStringLiteral("4A"), QStringLiteral("P"),
                    QVariant(), QStringLiteral("B")});
    read.appendRow({4, QStringLiteral("DEVI"), QStringLiteral("4A"), QStringLiteral("P"),
                    QStringLiteral("101"), QStringLiteral("A")});
    const GradingScheme s = scheme();
    SubjectMarkBuffer buffer(s, QStringLiteral("01"));
    // One message for each wrong mark in row order: BALA's 1T first, then DEVI's 101. ALI and
    // CHONG add nothing.
    QCOMPARE(buffer.fill(read), QStringList({QStringLiteral("Nilai markah tidak sah"),
                                             QStringLiteral("Nilai markah tidak sah.")}));
    QCOMPARE(buffer.rowCount(), 4);
    // A reference into the buffer, so the checks further down see what storeMark() changes.
    const DataSet& rows = buffer.rows();
    QCOMPARE(rows.fieldNames(), SubjectMarkBuffer::fieldNames());
    QCOMPARE(rows.value(0, QStringLiteral("ID")).toInt(), 1);
    QCOMPARE(rows.text(0, QStringLiteral("NamaMurid")), QStringLiteral("ALI"));
    // 085 loses its zero, and the stored C gives way to A because 85 is not below 80.
    QCOMPARE(rows.value(0, QStringLiteral("Markah")).toString(), QStringLiteral("85"));
    QCOMPARE(rows.value(0, QStringLiteral("Gred")).toString(), QStringLiteral("A"));
    // Three rows end up empty for different reasons: 1T is no number, CHONG had no mark, and 101
    // is too high.
    for (int r = 1; r < 4; ++r) {
        QVERIFY2(rows.value(r, QStringLiteral("Markah")).isNull(), qPrintable(QString::number(r)));
        QVERIFY2(rows.value(r, QStringLiteral("Gred")).isNull(), qPrintable(QString::number(r)));
    }
    // In this buffer storeMark() returns the message itself, empty when the mark is accepted; the
    // pupil buffer returns an outcome instead.
    QCOMPARE(buffer.storeMark(2, QStringLiteral("72")), QString());
    QCOMPARE(rows.value(2, QStringLiteral("Gred")).toString(), QStringLiteral("B"));
    // Clearing the cell is accepted and takes the B earned by 72 away with the mark.
    QCOMPARE(buffer.storeMark(2, QString()), QString());
    QVERIFY(rows.value(2, QStringLiteral("Markah")).isNull());
    QVERIFY(rows.value(2, QStringLiteral("Gred")).isNull());
}

// A pupil's row as PostgreSQL returns it: lower-case names, subject columns not in code
// order, result columns beside them that start with "m" but are no subject column.
void TestMarkRules::pupilBufferLoad()
{
    // mpgagalsatu and mata start with m but have no two-digit code after it, so they must not turn
    // into subjects.
    DataSet row({QStringLiteral("id"), QStringLiteral("idmurid"), QStringLiteral("m05"),
                 QStringLiteral("g05"), QStringLiteral("mpgagalsatu"), QStringLiteral("m01"),
                 QStringLiteral("g01"), QStringLiteral("m42"), QStringLiteral("g42"),
                 QStringLiteral("mata")});
    // The stored grades are deliberately out of date: subject 05 has T with an empty grade, and
    // subject 01 has 040 with an A.
    row.appendRow({7, 3, QStringLiteral("T"), QStringLiteral(""), 0, QStringLiteral("040"),
                   QStringLiteral("A"), QStringLiteral("50"), QStringLiteral("C"), 12});
    GradingScheme s = scheme();
    s.set(QStringLiteral("05"), SubjectBounds{{80, 65, 50, 40}});
    const QHash<QString, QString> names{{QStringLiteral("01"), QStringLiteral("BAHASA MELAYU")},
                                        {QStringLiteral("05"), QStringLiteral("SAINS")}};
    PupilSubjectBuffer buffer(s, PupilSubjectBuffer::Kind::Marks);
    QCOMPARE(buffer.load(row, names), QStringList());
    // Ten columns give three entries, for 01, 05 and 42, sorted by code although the row has 05
    // first.
    QCOMPARE(buffer.rowCount(), 3);
    const QList<PupilSubjectBuffer::Entry> e = buffer.entries();
    QCOMPARE(e.at(0).code, QStringLiteral("01"));
    QCOMPARE(e.at(0).mark, Mark::score(40));
    // 040 reads as 40, exactly the lowest bound, so the loaded A becomes D.
    QCOMPARE(e.at(0).grade.toString(), QStringLiteral("D"));
    QCOMPARE(buffer.rows().text(0, QStringLiteral("NamaMPel")), QStringLiteral("BAHASA MELAYU"));
    QCOMPARE(e.at(1).code, QStringLiteral("05"));
    QCOMPARE(e.at(1).grade.toString(), QStringLiteral("T"));
    // A subject deleted since the test was built: no name, its grade as loaded.
    QCOMPARE(e.at(2).code, QStringLiteral("42"));
    QCOMPARE(buffer.rows().text(2, QStringLiteral("NamaMPel")), QString());
    QCOMPARE(e.at(2).grade.toString(), QStringLiteral("C"));

    // A pupil without a row must empty the buffer, not leave the previous pupil's subjects on
    // screen.
    QVERIFY(buffer.load(DataSet(row.fieldNames()), names).isEmpty());
    QCOMPARE(buffer.rowCount(), 0);
}

// Entry by pupil keeps a wrong mark in editing: the pupil cannot be left until it is put
// right, and putting it right ends the editing.
void TestMarkRules::pupilBufferEditing()
{
    DataSet row({QStringLiteral("m01"), QStringLiteral("g01")});
    row.appendRow({QStringLiteral("85"), QStringLiteral("A")});
    const GradingScheme s = scheme();
    PupilSubjectBuffer buffer(s, PupilSubjectBuffer::Kind::Marks);
    buffer.load(row, {});
    // Nothing is being edited yet, so the pupil may be left: an empty string means no objection.
    QCOMPARE(buffer.finishEditing(), QString());
    const MarkEntryRule::Outcome wrong = buffer.storeMark(0, QStringLiteral("101"));
    QVERIFY(!wrong.stored);
    QCOMPARE(buffer.editingRow(), std::optional<int>(0));
    QCOMPARE(buffer.rows().text(0, QStringLiteral("Markah")), QStringLiteral("101"));
    // Trying to leave repeats the message and changes nothing; the row is still in editing on the
    // next line.
    QCOMPARE(buffer.finishEditing(), QStringLiteral("Nilai markah tidak sah."));
    QCOMPARE(buffer.editingRow(), std::optional<int>(0));
    // A valid mark in the same row ends the editing. Being below 40 it earns E.
    QVERIFY(buffer.storeMark(0, QStringLiteral("39")).stored);
    QCOMPARE(buffer.editingRow(), std::nullopt);
    QCOMPARE(buffer.finishEditing(), QString());
    QCOMPARE(buffer.entries().at(0).grade.toString(), QStringLiteral("E"));

    // A wrong mark already stored comes in with its message and stays in editing.
    row.setValue(0, QStringLiteral("m01"), QStringLiteral("1T"));
    // load() has to report a wrong mark that was already stored and put its row in editing, just
    // as if it had been typed.
    QCOMPARE(buffer.load(row, {}), QStringList{QStringLiteral("Nilai markah tidak sah")});
    QCOMPARE(buffer.editingRow(), std::optional<int>(0));
}

// The real examination's grades: typed as they are, upper case; a cleared one is null, and
// the marks are never graded.
// Two wrong marks stored in the pupil's row: the pupil cannot be left until both are put
// right, not only the one last refused.
void TestMarkRules::pupilBufferSeveralRefused()
{
    // Rows 0 and 2 hold wrong marks around a valid one in row 1. Subject 02 has no bounds, so its
    // 70 is accepted without being graded.
    DataSet row({QStringLiteral("m01"), QStringLiteral("g01"), QStringLiteral("m02"),
                 QStringLiteral("g02"), QStringLiteral("m03"), QStringLiteral("g03")});
    row.appendRow({QStringLiteral("1T"), QStringLiteral("A"), QStringLiteral("70"),
                   QStringLiteral("B"), QStringLiteral("150"), QStringLiteral("C")});
    GradingScheme s = scheme();
    s.set(QStringLiteral("03"), SubjectBounds{{80, 65, 50, 40}});
    PupilSubjectBuffer buffer(s, PupilSubjectBuffer::Kind::Marks);
    QCOMPARE(buffer.load(row, {}), QStringList({QStringLiteral("Nilai markah tidak sah"),
                                                QStringLiteral("Nilai markah tidak sah.")}));
    // Both messages are returned, but one row at a time can be in editing, and it is the one
    // refused last.
    QCOMPARE(buffer.editingRow(), std::optional<int>(2));
    QVERIFY(buffer.storeMark(2, QStringLiteral("45")).stored);
    // No row is in editing now although row 0 is still wrong, so an empty editingRow() does not
    // mean that the pupil may be left.
    QCOMPARE(buffer.editingRow(), std::nullopt);
    // The first row still holds its wrong stored mark.
    QCOMPARE(buffer.finishEditing(), QStringLiteral("Nilai markah tidak sah"));
    QCOMPARE(buffer.editingRow(), std::optional<int>(0));
    QCOMPARE(buffer.rows().text(0, QStringLiteral("Markah")), QStringLiteral("1T"));
    QVERIFY(buffer.storeMark(0, QStringLiteral("t")).stored);
    QCOMPARE(buffer.finishEditing(), QString());
    const QList<PupilSubjectBuffer::Entry> e = buffer.entries();
    QCOMPARE(e.at(0).mark, Mark::absent());
    QCOMPARE(e.at(1).mark, Mark::score(70));
    QCOMPARE(e.at(2).mark, Mark::score(45));
    // 45 lies between the bounds 40 and 50, hence D instead of the stored C.
    QCOMPARE(e.at(2).grade.toString(), QStringLiteral("D"));
}

// With Kind::Grades the mark column is left alone: 1T raises no message, and the A beside it stays
// although subject 01 has bounds. Grades typed in lower case are stored in upper case.
void TestMarkRules::gradeBuffer()
{
    DataSet row({QStringLiteral("m01"), QStringLiteral("g01"), QStringLiteral("m02"),
                 QStringLiteral("g02")});
    row.appendRow({QStringLiteral("1T"), QStringLiteral("A"), QVariant(), QVariant()});
    const GradingScheme s = scheme();
    PupilSubjectBuffer buffer(s, PupilSubjectBuffer::Kind::Grades);
    QCOMPARE(buffer.load(row, {}), QStringList());
    QCOMPARE(buffer.entries().at(0).grade.toString(), QStringLiteral("A"));
    buffer.storeGrade(0, QStringLiteral("b"));
    buffer.storeGrade(1, QStringLiteral("r"));
    QCOMPARE(buffer.entries().at(0).grade.toString(), QStringLiteral("B"));
    QCOMPARE(buffer.entries().at(1).grade.toString(), QStringLiteral("R"));
    // A null string clears the grade to null, so the database gets no grade instead of an empty
    // text.
    buffer.storeGrade(0, QString());
    QVERIFY(buffer.entries().at(0).grade.isNull());
}

// Clipboard text differs by program in its line ends, so CRLF, LF and CR all have to give the same
// list.
void TestMarkRules::pastedColumn_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QStringList>("values");
    // The last line break closes the second line; it must not add a third, empty value, which
    // would clear one more row.
    QTest::newRow("Excel: CRLF after every line") << "85\r\n72\r\n" << QStringList{"85", "72"};
    QTest::newRow("LF, last line without a break") << "85\n72" << QStringList{"85", "72"};
    QTest::newRow("old Mac CR") << "85\r72\r" << QStringList{"85", "72"};
    // An empty line between values keeps its place, otherwise 40 would land one row too high.
    QTest::newRow("an empty cell in the middle stays") << "85\r\n\r\n40\r\n"
                                                       << QStringList{"85", "", "40"};
    // The second line begins with a tab, so its first cell is empty. BALA belongs to the second
    // column and must not slide into the first.
    QTest::newRow("several columns: the first") << "85\tAHMAD\t4A\r\n\tBALA\r\n"
                                                << QStringList{"85", ""};
    // Blanks are trimmed from each value, and the tab after T ends the cell without adding
    // anything.
    QTest::newRow("blanks around a value") << " 85 \n T\t\n" << QStringList{"85", "T"};
    QTest::newRow("one value") << "100" << QStringList{"100"};
    // An empty clipboard gives no values at all, not one empty value, so pasting it touches no
    // row.
    QTest::newRow("nothing") << "" << QStringList{};
}

void TestMarkRules::pastedColumn()
{
    QFETCH(QString, clipboard);
    QFETCH(QStringList, values);
    QCOMPARE(MarkPaste::column(clipboard), values);
}

// Each pasted value goes through the rule of its column; a wrong one leaves its row empty
// (also a row that held a mark), is named in the one message, and values past the last row
// are counted there.
void TestMarkRules::pasteIntoBuffers_data()
{
    QTest::addColumn<QString>("buffer"); // subject, pupil marks, pupil grades
    // The row that takes the first value, counted from 0; the rows above it must stay as they
    // were.
    QTest::addColumn<int>("from");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("after"); // mark/grade of each row, "-" for null
    QTest::addColumn<QString>("message");

    // 1000 empties its row, including the 50 and C it held, and the values after it still go to
    // their own rows: t becomes T, 040 becomes 40 with grade D.
    QTest::newRow("subject: one bad of four")
        << "subject" << 0 << QStringList{"85", "1000", "t", "040"}
        << QStringList{"85/A", "-/-", "T/T", "40/D"}
        << "Nilai berikut tidak sah dan dibiarkan kosong:\r\nR1: 1000";
    // Three values meet two rows: 72 goes to row 2, the empty one clears row 3 without counting as
    // wrong, and 9 has no row left.
    QTest::newRow("subject: from the third row, one past the end")
        << "subject" << 2 << QStringList{"72", "", "9"}
        << QStringList{"50/C", "50/C", "72/B", "-/-"}
        << "1 nilai selepas baris terakhir tidak ditampal.";
    // Both parts of the message together: the refused values come first, each with its row, then
    // the number of values that found no row.
    QTest::newRow("subject: two bad and two past the end")
        << "subject" << 2 << QStringList{"-5", "8.5", "1", "2"}
        << QStringList{"50/C", "50/C", "-/-", "-/-"}
        << "Nilai berikut tidak sah dan dibiarkan kosong:\r\nR2: -5\r\nR3: 8.5\r\n"
           "2 nilai selepas baris terakhir tidak ditampal.";
    QTest::newRow("pupil marks: a word")
        << "marks" << 0 << QStringList{"abc", "66"} << QStringList{"-/-", "66/B", "50/C", "50/C"}
        << "Nilai berikut tidak sah dan dibiarkan kosong:\r\nR0: abc";
    // In the grade column a refused value clears the grade only; the marks of 50 stay.
    QTest::newRow("pupil grades: F, two letters and a digit refused")
        << "grades" << 0 << QStringList{"b", "F", "AB", "5"}
        << QStringList{"50/B", "50/-", "50/-", "50/-"}
        << "Nilai berikut tidak sah dan dibiarkan kosong:\r\nR1: F\r\nR2: AB\r\nR3: 5";
    // Starts at row 1, so row 0 keeps its C. An empty cell clears a grade without complaint, hence
    // the empty message.
    QTest::newRow("pupil grades: R, T and an empty cell")
        << "grades" << 1 << QStringList{"r", "", "T"} << QStringList{"50/C", "50/R", "50/-", "50/T"}
        << "";
}

// Builds a buffer of four rows, each with 50 and C, pastes into it from the given row and compares
// every row as mark/grade text.
void TestMarkRules::pasteIntoBuffers()
{
    QFETCH(QString, buffer);
    QFETCH(int, from);
    QFETCH(QStringList, values);
    QFETCH(QStringList, after);
    QFETCH(QString, message);
    // Not const, because the pupil case adds bounds for more subjects further down.
    GradingScheme s = scheme();
    auto shown = [](const DataSet& rows, int r) {
        auto text = [](const QVariant& v) {
            return v.isNull() ? QStringLiteral("-") : v.toString();
        };
        return text(rows.value(r, QStringLiteral("Markah"))) + QLatin1Char('/') +
               text(rows.value(r, QStringLiteral("Gred")));
    };
    // Declared outside the branches: the message is built from it after the buffer itself is gone.
    MarkPaste::Outcome out;
    QStringList now;
    if (buffer == QLatin1String("subject")) {
        SubjectMarkBuffer b(s, QStringLiteral("01"));
        DataSet rows(SubjectMarkBuffer::fieldNames());
        for (int i = 0; i < 4; ++i)
            rows.appendRow({i, QStringLiteral("R%1").arg(i), QStringLiteral("4A"),
                            QStringLiteral("L"), QStringLiteral("50"), QStringLiteral("C")});
        b.fill(rows);
        out = b.paste(from, values);
        for (int r = 0; r < 4; ++r)
            now << shown(b.rows(), r);
        QCOMPARE(b.isModified(), true);
    } else {
        const bool marks = buffer == QLatin1String("marks");
        PupilSubjectBuffer b(s, marks ? PupilSubjectBuffer::Kind::Marks
                                      : PupilSubjectBuffer::Kind::Grades);
        DataSet row({QStringLiteral("m01"), QStringLiteral("g01"), QStringLiteral("m02"),
                     QStringLiteral("g02"), QStringLiteral("m03"), QStringLiteral("g03"),
                     QStringLiteral("m04"), QStringLiteral("g04")});
        row.appendRow({"50", "C", "50", "C", "50", "C", "50", "C"});
        b.load(row, {});
        // The bounds for 02 to 04 come after the buffer was built and loaded. Row 1 can earn 66/B
        // only if the buffer reads this scheme as it is now, so the scheme has to outlive the
        // buffer.
        for (const char* code : {"01", "02", "03", "04"})
            s.set(QString::fromLatin1(code), SubjectBounds{{80, 65, 50, 40}});
        out = b.paste(from, values);
        for (int r = 0; r < 4; ++r)
            now << shown(b.rows(), r);
        // Here pasting differs from typing: storeMark() keeps a wrong mark in editing, while a
        // paste empties the cell and names it in the message.
        QVERIFY(!b.editingRow()); // a refused mark is not left in editing
    }
    QCOMPARE(now, after);
    // The outcome knows rows by number; the caller supplies the names, here R0 to R3 to match the
    // expected texts.
    QCOMPARE(MarkPaste::message(out, [](int row) { return QStringLiteral("R%1").arg(row); }),
             message);
}

// What the windows ask about on closing: a mark typed back to what it was is no change; a
// save makes the marks as they are the saved ones.
void TestMarkRules::changedSinceLoad()
{
    const GradingScheme s = scheme();
    SubjectMarkBuffer subject(s, QStringLiteral("01"));
    DataSet rows(SubjectMarkBuffer::fieldNames());
    rows.appendRow({1, QStringLiteral("A"), QStringLiteral("4A"), QStringLiteral("L"),
                    QStringLiteral("085"), QVariant()});
    rows.appendRow({2, QStringLiteral("B"), QStringLiteral("4A"), QStringLiteral("L"), QVariant(),
                    QVariant()});
    subject.fill(rows);
    QVERIFY(!subject.isModified()); // 085 shown as 85 is not a change
    subject.storeMark(0, QStringLiteral("85"));
    // Clearing a cell that is already empty leaves it null, so this is no change either.
    subject.storeMark(1, QString());
    QVERIFY(!subject.isModified());
    subject.storeMark(1, QStringLiteral("0"));
    QVERIFY(subject.isModified()); // 0 is a mark, not the empty cell
    // Makes the present marks the ones that later changes are measured against, so the 0 just
    // typed no longer counts.
    subject.markSaved();
    QVERIFY(!subject.isModified());
    // Emptying a cell that held a mark is a change, although what is left is no mark at all.
    subject.storeMark(0, QVariant());
    QVERIFY(subject.isModified());

    PupilSubjectBuffer grades(s, PupilSubjectBuffer::Kind::Grades);
    DataSet row({QStringLiteral("m01"), QStringLiteral("g01")});
    row.appendRow({QVariant(), QStringLiteral("B")});
    grades.load(row, {});
    QVERIFY(!grades.isModified());
    // Compared after the change to upper case, so b typed over B is no difference.
    grades.storeGrade(0, QStringLiteral("b"));
    QVERIFY(!grades.isModified());
    grades.storeGrade(0, QStringLiteral("C"));
    QVERIFY(grades.isModified());
    // Loading drops the unsaved C and starts the comparison afresh from the row given.
    grades.load(row, {});
    QVERIFY(!grades.isModified()); // the next pupil starts unchanged
}

// Runs without any application object, so the classes tested here must not come to need an event
// loop or a GUI.
QTEST_APPLESS_MAIN(TestMarkRules)
#include "tst_markrules.moc"
