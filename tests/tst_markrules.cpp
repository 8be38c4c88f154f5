// The rule that stores a typed mark, with its two ways with a wrong mark, and the keys the
// entry grids let through.
#include "marks/GradeKeys.h"
#include "marks/MarkEntryRule.h"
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

QTEST_APPLESS_MAIN(TestMarkRules)
#include "tst_markrules.moc"
