// The rule that stores a typed mark, with its two ways with a wrong mark, and the keys the
// entry grids let through.
#include "marks/GradeKeys.h"
#include "marks/MarkEntryRule.h"
#include "marks/PupilSubjectBuffer.h"
#include "marks/SubjectMarkBuffer.h"
#include "results/GradingScheme.h"

#include <QtTest>

using namespace markora;

class TestMarkRules : public QObject
{
    Q_OBJECT

private slots:
    void store_data();
    void store();
    void keys_data();
    void keys();
    void subjectBufferFill();
    void pupilBufferLoad();
    void pupilBufferEditing();
    void gradeBuffer();

private:
    static GradingScheme scheme()
    {
        GradingScheme s;
        s.set(QStringLiteral("01"), SubjectBounds{{80, 65, 50, 40}});
        return s;
    }
};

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
    QTest::newRow("T") << code << s("T") << s("A") << s("T") << s("T") << QString();
    QTest::newRow("t from a spreadsheet")
        << code << s("t") << null << s("T") << s("T") << QString();
    QTest::newRow("null") << code << null << s("B") << null << null << QString();
    QTest::newRow("blank is no mark") << code << s("  ") << s("B") << null << null << QString();
    QTest::newRow("unknown subject keeps grade")
        << QStringLiteral("42") << s("085") << s("C") << s("85") << s("C") << QString();
    QTest::newRow("101") << code << s("101") << s("A") << null << null << above;
    QTest::newRow("0101 is 101") << code << s("0101") << s("A") << null << null << above;
    QTest::newRow("1000") << code << s("1000") << s("A") << null << null << above;
    QTest::newRow("many digits") << code << s("99999999999999999999") << s("A") << null << null
                                 << above;
    QTest::newRow("T5") << code << s("T5") << s("A") << null << null << notNumber;
    QTest::newRow("t5") << code << s("t5") << s("A") << null << null << notNumber;
    QTest::newRow("1T") << code << s("1T") << s("A") << null << null << notNumber;
    QTest::newRow("minus") << code << s("-3") << s("A") << null << null << notNumber;
    QTest::newRow("plus") << code << s("+5") << s("A") << null << null << notNumber;
    QTest::newRow("decimal") << code << s("85.5") << s("A") << null << null << notNumber;
}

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
    QCOMPARE(emptied.mark.isNull(), mark.isNull());
    QCOMPARE(emptied.mark.toString(), mark.toString());
    QCOMPARE(emptied.grade.isNull(), grade.isNull());
    QCOMPARE(emptied.grade.toString(), grade.toString());

    // Entry by pupil: a wrong mark stays as typed, its row is not stored.
    const MarkEntryRule::Outcome refused =
        MarkEntryRule(s, MarkEntryRule::Invalid::Refuse).store(code, typed, before);
    QCOMPARE(refused.message, message);
    QCOMPARE(refused.stored, message.isEmpty());
    if (message.isEmpty()) {
        QCOMPARE(refused.mark.toString(), mark.toString());
        QCOMPARE(refused.grade.toString(), grade.toString());
    } else {
        QCOMPARE(refused.mark, typed);
        QCOMPARE(refused.grade, before);
    }
}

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
    QTest::newRow("R and r") << QStringLiteral("rR") << QString() << QStringLiteral("RR");
    QTest::newRow("other letters") << QStringLiteral("fFzZ") << QString() << QString();
    QTest::newRow("signs and space") << QStringLiteral("-+. ,") << QString() << QString();
    QTest::newRow("backspace and Enter")
        << QStringLiteral("\b\r") << QStringLiteral("\b\r") << QStringLiteral("\b\r");
}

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
    DataSet read({QStringLiteral("id"), QStringLiteral("namamurid"), QStringLiteral("kelas"),
                  QStringLiteral("jantina"), QStringLiteral("markah"), QStringLiteral("gred")});
    read.appendRow({1, QStringLiteral("ALI"), QStringLiteral("4A"), QStringLiteral("L"),
                    QStringLiteral("085"), QStringLiteral("C")});
    read.appendRow({2, QStringLiteral("BALA"), QStringLiteral("4A"), QStringLiteral("L"),
                    QStringLiteral("1T"), QStringLiteral("A")});
    read.appendRow({3, QStringLiteral("CHONG"), QStringLiteral("4A"), QStringLiteral("P"),
                    QVariant(), QStringLiteral("B")});
    read.appendRow({4, QStringLiteral("DEVI"), QStringLiteral("4A"), QStringLiteral("P"),
                    QStringLiteral("101"), QStringLiteral("A")});
    const GradingScheme s = scheme();
    SubjectMarkBuffer buffer(s, QStringLiteral("01"));
    QCOMPARE(buffer.fill(read), QStringList({QStringLiteral("Nilai markah tidak sah"),
                                             QStringLiteral("Nilai markah tidak sah.")}));
    QCOMPARE(buffer.rowCount(), 4);
    const DataSet& rows = buffer.rows();
    QCOMPARE(rows.fieldNames(), SubjectMarkBuffer::fieldNames());
    QCOMPARE(rows.value(0, QStringLiteral("ID")).toInt(), 1);
    QCOMPARE(rows.text(0, QStringLiteral("NamaMurid")), QStringLiteral("ALI"));
    QCOMPARE(rows.value(0, QStringLiteral("Markah")).toString(), QStringLiteral("85"));
    QCOMPARE(rows.value(0, QStringLiteral("Gred")).toString(), QStringLiteral("A"));
    for (int r = 1; r < 4; ++r) {
        QVERIFY2(rows.value(r, QStringLiteral("Markah")).isNull(), qPrintable(QString::number(r)));
        QVERIFY2(rows.value(r, QStringLiteral("Gred")).isNull(), qPrintable(QString::number(r)));
    }
    QCOMPARE(buffer.storeMark(2, QStringLiteral("72")), QString());
    QCOMPARE(rows.value(2, QStringLiteral("Gred")).toString(), QStringLiteral("B"));
    QCOMPARE(buffer.storeMark(2, QString()), QString());
    QVERIFY(rows.value(2, QStringLiteral("Markah")).isNull());
    QVERIFY(rows.value(2, QStringLiteral("Gred")).isNull());
}

// A pupil's row as PostgreSQL returns it: lower-case names, subject columns not in code
// order, result columns beside them that start with "m" but are no subject column.
void TestMarkRules::pupilBufferLoad()
{
    DataSet row({QStringLiteral("id"), QStringLiteral("idmurid"), QStringLiteral("m05"),
                 QStringLiteral("g05"), QStringLiteral("mpgagalsatu"), QStringLiteral("m01"),
                 QStringLiteral("g01"), QStringLiteral("m42"), QStringLiteral("g42"),
                 QStringLiteral("mata")});
    row.appendRow({7, 3, QStringLiteral("T"), QStringLiteral(""), 0, QStringLiteral("040"),
                   QStringLiteral("A"), QStringLiteral("50"), QStringLiteral("C"), 12});
    GradingScheme s = scheme();
    s.set(QStringLiteral("05"), SubjectBounds{{80, 65, 50, 40}});
    const QHash<QString, QString> names{{QStringLiteral("01"), QStringLiteral("BAHASA MELAYU")},
                                        {QStringLiteral("05"), QStringLiteral("SAINS")}};
    PupilSubjectBuffer buffer(s, PupilSubjectBuffer::Kind::Marks);
    QCOMPARE(buffer.load(row, names), QStringList());
    QCOMPARE(buffer.rowCount(), 3);
    const QList<PupilSubjectBuffer::Entry> e = buffer.entries();
    QCOMPARE(e.at(0).code, QStringLiteral("01"));
    QCOMPARE(e.at(0).mark.toString(), QStringLiteral("40"));
    QCOMPARE(e.at(0).grade.toString(), QStringLiteral("D"));
    QCOMPARE(buffer.rows().text(0, QStringLiteral("NamaMPel")), QStringLiteral("BAHASA MELAYU"));
    QCOMPARE(e.at(1).code, QStringLiteral("05"));
    QCOMPARE(e.at(1).grade.toString(), QStringLiteral("T"));
    // A subject deleted since the test was built: no name, its grade as loaded.
    QCOMPARE(e.at(2).code, QStringLiteral("42"));
    QCOMPARE(buffer.rows().text(2, QStringLiteral("NamaMPel")), QString());
    QCOMPARE(e.at(2).grade.toString(), QStringLiteral("C"));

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
    QCOMPARE(buffer.finishEditing(), QString());
    const MarkEntryRule::Outcome wrong = buffer.storeMark(0, QStringLiteral("101"));
    QVERIFY(!wrong.stored);
    QCOMPARE(buffer.editingRow(), std::optional<int>(0));
    QCOMPARE(buffer.rows().text(0, QStringLiteral("Markah")), QStringLiteral("101"));
    QCOMPARE(buffer.finishEditing(), QStringLiteral("Nilai markah tidak sah."));
    QCOMPARE(buffer.editingRow(), std::optional<int>(0));
    QVERIFY(buffer.storeMark(0, QStringLiteral("39")).stored);
    QCOMPARE(buffer.editingRow(), std::nullopt);
    QCOMPARE(buffer.finishEditing(), QString());
    QCOMPARE(buffer.entries().at(0).grade.toString(), QStringLiteral("E"));

    // A wrong mark already stored comes in with its message and stays in editing.
    row.setValue(0, QStringLiteral("m01"), QStringLiteral("1T"));
    QCOMPARE(buffer.load(row, {}), QStringList{QStringLiteral("Nilai markah tidak sah")});
    QCOMPARE(buffer.editingRow(), std::optional<int>(0));
}

// The real examination's grades: typed as they are, upper case; a cleared one is null, and
// the marks are never graded.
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
    buffer.storeGrade(0, QString());
    QVERIFY(buffer.entries().at(0).grade.isNull());
}

QTEST_APPLESS_MAIN(TestMarkRules)
#include "tst_markrules.moc"
