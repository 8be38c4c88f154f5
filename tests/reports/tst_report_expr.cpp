// The report expression language and display formats: what a template line shows for a
// record, what a highlight condition decides, and which expressions are refused.
#include "reports/DisplayFormat.h"
#include "reports/Expression.h"

#include <QDate>
#include <QLocale>
#include <QtTest>

using namespace markora::reports;

namespace {

// A record as a map of field names (case ignored, as the engine looks them up).
class MapScope : public EvalScope
{
public:
    explicit MapScope(const QVariantMap& fields) : m_fields(fields) {}
    // Goes through the keys one by one because QMap's own lookup respects case. found tells an
    // unknown field from a known one without a value: Kosong gives an invalid QVariant with found
    // set to true. It is written without a check, so callers must pass a valid pointer.
    QVariant value(const QString& name, bool* found) const override
    {
        for (auto it = m_fields.constBegin(); it != m_fields.constEnd(); ++it)
            if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
                *found = true;
                return it.value();
            }
        *found = false;
        return {};
    }
    // Knows a single link name, case ignored, and then looks the field up as if it had no
    // qualifier. Any other link counts as not found, even when the field exists.
    QVariant linkValue(const QString& link, const QString& name, bool* found) const override
    {
        if (link.compare(QLatin1String("frDBDataSet1"), Qt::CaseInsensitive) != 0) {
            *found = false;
            return {};
        }
        return value(name, found);
    }

private:
    QVariantMap m_fields;
};

// What the engine shows for one text line.
QString show(const QString& line, const QVariantMap& fields, QString* error = nullptr)
{
    QString err;
    const auto parsed = TextLine::parse(line, &err);
    if (!parsed) {
        if (error)
            *error = err;
        return QStringLiteral("<error>");
    }
    MapScope scope(fields);
    QString out;
    for (const TextLine::Segment& s : parsed->segments())
        out += s.expr ? value::toText(s.expr->evaluate(scope)) : s.literal;
    return out;
}

// Each value serves a case below: the name has blanks to trim, marks are text with "T" for absent,
// the two zeros give a division by zero, one field is named like a number, and Kosong exists but
// has no value. m09, g09 and TiadaMedan are left out on purpose, to be unknown.
const QVariantMap pupil = {
    {QStringLiteral("NamaMurid"), QStringLiteral("  Siti Aminah  ")},
    {QStringLiteral("AngkaGiliran"), QStringLiteral("AB123SK0042")},
    {QStringLiteral("Kelas"), QStringLiteral("6A")},
    {QStringLiteral("m01"), QStringLiteral("85")},
    {QStringLiteral("g01"), QStringLiteral("A")},
    {QStringLiteral("m02"), QStringLiteral("T")},
    {QStringLiteral("g02"), QStringLiteral("T")},
    {QStringLiteral("Jumlah"), 345},
    {QStringLiteral("Peratus"), 69.5},
    {QStringLiteral("BilMurid"), 0},
    {QStringLiteral("JumMarkah"), 0},
    {QStringLiteral("5"), 7},
    {QStringLiteral("Kosong"), QVariant()},
};

} // namespace

class TestReportExpr : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Gives all tests a decimal point, as in 172.5 and 69.50. formatsFollowTheWorkstation changes
    // the locale for a moment and puts this one back.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Malay, QLocale::Malaysia)); }

    void lines_data();
    void lines();
    void conditions_data();
    void conditions();
    void refused_data();
    void refused();
    void formats_data();
    void formats();
    void formatsFollowTheWorkstation();
    void numbersForExports_data();
    void numbersForExports();
};

void TestReportExpr::lines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("shown");

    QTest::newRow("literal only") << "Nama murid"
                                  << "Nama murid";
    QTest::newRow("bare field") << "[Kelas]"
                                << "6A";
    QTest::newRow("quoted field") << "[\"Kelas\"]"
                                  << "6A";
    QTest::newRow("field case ignored") << "[kelas] [KELAS]"
                                        << "6A 6A";
    QTest::newRow("text around fields") << "Kelas: [Kelas] ([g01])"
                                        << "Kelas: 6A (A)";
    // Positions count from 1: in AB123SK0042 the S is the sixth character, and four from there are
    // SK00.
    QTest::newRow("nested bracket in copy") << "[copy([\"AngkaGiliran\"],6,4)]"
                                            << "SK00";
    // Nine characters are asked for from position 10, but the text has 11, so the last two are the
    // result.
    QTest::newRow("copy past the end") << "[copy([AngkaGiliran], 10, 9)]"
                                       << "42";
    // A start of 0 is treated as 1 and the count stays 2, giving "ab"; counting from the position
    // before the text would give "a".
    QTest::newRow("copy start before 1") << "[copy('abc', 0, 2)]"
                                         << "ab";
    QTest::newRow("copy beyond text") << "[copy('abc', 5, 2)]"
                                      << "";
    QTest::newRow("nested functions") << "[upper(copy(trim([NamaMurid]), 1, 4))]"
                                      << "SITI";
    QTest::newRow("deeply nested brackets") << "[[[\"Kelas\"]]]"
                                            << "6A";
    QTest::newRow("mark and grade slot") << "[\"m01\"]-[\"g01\"]"
                                         << "85-A";
    // Both fields are unknown and show as nothing, while the hyphen is literal text and stays.
    QTest::newRow("subject not taken") << "[\"m09\"]-[\"g09\"]"
                                       << "-";
    // The field named 5 holds 7, so the result shows that a quoted name is looked up and not read
    // as the number 5.
    QTest::newRow("field named by a number") << "[\"5\"]"
                                             << "7";
    QTest::newRow("empty field") << "<[Kosong]>"
                                 << "<>";
    // Parsing does not know the record's fields, so a misspelt name is no error; lines() also
    // checks that none is reported.
    QTest::newRow("unknown field is empty") << "[TiadaMedan]"
                                            << "";
    QTest::newRow("qualified by link") << "[frDBDataSet1.\"Kelas\"]"
                                       << "6A";
    QTest::newRow("string literal with quote") << "['Ma''mor']"
                                               << "Ma'mor";
    // Brackets within quotes must not count when the end of the expression is looked for.
    QTest::newRow("bracket inside a string") << "['[x]']"
                                             << "[x]";
    QTest::newRow("join texts") << "['Darjah ' + copy([Kelas],1,1)]"
                                << "Darjah 6";
    // The mark is the text "85", yet + adds here and gives 90, while two texts that are not
    // numbers are joined, as in the case before.
    QTest::newRow("text mark plus number") << "[[m01] + 5]"
                                           << "90";
    QTest::newRow("precedence") << "[2 + 3 * 4]"
                                << "14";
    QTest::newRow("parentheses") << "[(2 + 3) * 4]"
                                 << "20";
    QTest::newRow("division") << "[[Jumlah] / 2]"
                              << "172.5";
    QTest::newRow("div and mod") << "[17 div 5]/[17 mod 5]"
                                 << "3/2";
    // The minus belongs to the field alone: -345 + 5 is -340. Applied to the whole sum it would
    // give -350.
    QTest::newRow("unary minus") << "[-[Jumlah] + 5]"
                                 << "-340";
    // Both fields are 0. The result is empty text, neither an error nor a number.
    QTest::newRow("division by zero is empty") << "[[JumMarkah] / [BilMurid]]"
                                               << "";
    QTest::newRow("mean mark guarded") << "[iif([BilMurid] > 0, [JumMarkah] / [BilMurid], '-')]"
                                       << "-";
    QTest::newRow("iif true") << "[iif([g01] = 'A', 'Cemerlang', 'Biasa')]"
                              << "Cemerlang";
    QTest::newRow("length and pos") << "[length([AngkaGiliran])],[pos('SK', [AngkaGiliran])]"
                                    << "11,6";
    QTest::newRow("trim lower") << "[lower(trim([NamaMurid]))]"
                                << "siti aminah";
    QTest::newRow("formatfloat") << "[formatfloat('0.00', [Peratus])]"
                                 << "69.50";
    QTest::newRow("round to places") << "[round(2.567, 2)]"
                                     << "2.57";
    QTest::newRow("int and frac") << "[int(7.9)] [frac(2.25)]"
                                  << "7 0.25";
    QTest::newRow("val of text") << "[val([m01]) * 2]"
                                 << "170";
    QTest::newRow("min max abs") << "[min(3, 9)] [max(3, 9)] [abs(-4)]"
                                 << "3 9 4";
    QTest::newRow("isempty") << "[iif(isempty([Kosong]), 'ya', 'tidak')]"
                             << "ya";
    // The date comes as text in year-month-day order and is read as a date before it is formatted.
    QTest::newRow("formatdatetime") << "[formatdatetime('dd/mm/yyyy', '2024-03-05')]"
                                    << "05/03/2024";
}

void TestReportExpr::lines()
{
    QFETCH(QString, line);
    QFETCH(QString, shown);
    QString error;
    QCOMPARE(show(line, pupil, &error), shown);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestReportExpr::conditions_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("holds");

    // The slips' highlight: a displayed grade after C is highlighted.
    const QString grade = QStringLiteral("[Gred] > 'C'");
    // Texts are compared by their order, so D, E and also T come after C. An empty or null grade
    // comes before it and is not highlighted.
    QTest::newRow("grade A") << grade << QVariant(QStringLiteral("A")) << false;
    QTest::newRow("grade C") << grade << QVariant(QStringLiteral("C")) << false;
    QTest::newRow("grade D") << grade << QVariant(QStringLiteral("D")) << true;
    QTest::newRow("grade E") << grade << QVariant(QStringLiteral("E")) << true;
    QTest::newRow("grade T") << grade << QVariant(QStringLiteral("T")) << true;
    QTest::newRow("summary row, empty") << grade << QVariant(QString()) << false;
    QTest::newRow("summary row, null") << grade << QVariant() << false;
    QTest::newRow("lower case d") << grade << QVariant(QStringLiteral("d")) << true;

    // Marks held as text compare as numbers with numbers; an absent "T" is not a number.
    const QString pass = QStringLiteral("[Gred] >= 50");
    QTest::newRow("text 49 vs 50") << pass << QVariant(QStringLiteral("49")) << false;
    QTest::newRow("text 50 vs 50") << pass << QVariant(QStringLiteral("50")) << true;
    // As texts "100" would come before "50", so this case shows that the comparison is made by
    // number.
    QTest::newRow("text 100 vs 50") << pass << QVariant(QStringLiteral("100")) << true;
    QTest::newRow("absent T vs 50") << pass << QVariant(QStringLiteral("T")) << false;
    QTest::newRow("number 7 vs 50") << pass << QVariant(7) << false;
    // Both sides are texts here, and as texts "100" < "50" would hold. The expected false means
    // that two texts that read as numbers are compared as numbers.
    QTest::newRow("texts that are numbers")
        << QStringLiteral("[Gred] < '50'") << QVariant(QStringLiteral("100")) << false;
    // Together with the T case above: a text that is no number is neither at least 50 nor equal to
    // it.
    QTest::newRow("not equal to absent")
        << QStringLiteral("[Gred] <> 50") << QVariant(QStringLiteral("T")) << true;
    QTest::newRow("equal text") << QStringLiteral("[Gred] = 'LELAKI'")
                                << QVariant(QStringLiteral("LELAKI")) << true;
    QTest::newRow("equal is exact")
        << QStringLiteral("[Gred] = 'LELAKI'") << QVariant(QStringLiteral("lelaki")) << false;
    QTest::newRow("null equals empty text") << QStringLiteral("[Gred] = ''") << QVariant() << true;
    QTest::newRow("and / or / not")
        << QStringLiteral("([Gred] = 'A' or [Gred] = 'B') and not ([Gred] = 'B')")
        << QVariant(QStringLiteral("A")) << true;
    // The comparisons bind tighter than and, so this reads as ([Gred] = 'A') and (1 = 2).
    QTest::newRow("and fails") << QStringLiteral("[Gred] = 'A' and 1 = 2")
                               << QVariant(QStringLiteral("A")) << false;
    QTest::newRow("nested brackets")
        << QStringLiteral("[copy([Gred], 1, 1)] > 'C'") << QVariant(QStringLiteral("E1")) << true;
}

void TestReportExpr::conditions()
{
    QFETCH(QString, condition);
    QFETCH(QVariant, value);
    QFETCH(bool, holds);
    QString error;
    const auto e = Expression::compile(condition, &error);
    QVERIFY2(e, qPrintable(error));
    // The key is in lower case while the conditions write [Gred], so each case also depends on
    // names being found whatever their case.
    MapScope scope({{QStringLiteral("gred"), value}});
    // The local variable value does not get in the way of the namespace of the same name, because
    // a name before :: is looked up among namespaces and types alone.
    QCOMPARE(value::toBool(e->evaluate(scope)), holds);
}

// The second column is a piece that the message must contain: the character, the function name or
// a few words of the Malay text. Rewording those messages means changing these rows too.
void TestReportExpr::refused_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("mentions");

    QTest::newRow("unclosed bracket") << "Nama: [NamaMurid"
                                      << "'['";
    // Two brackets open and one closes. The message must speak of the missing ']', unlike the case
    // above, where it names the '[' left open.
    QTest::newRow("unclosed inner bracket") << "[copy([AngkaGiliran,6,4)]"
                                            << "']'";
    QTest::newRow("unclosed quote") << "['abc]"
                                    << "petikan";
    QTest::newRow("unknown function") << "[ulang([Kelas])]"
                                      << "ulang";
    // The number of arguments is checked while parsing, so a bad template is refused before any
    // record is read.
    QTest::newRow("copy with two arguments") << "[copy([Kelas], 1)]"
                                             << "copy";
    QTest::newRow("dangling operator") << "[1 +]"
                                       << "tidak lengkap";
    QTest::newRow("stray character") << "[[Kelas] $ 2]"
                                     << "$";
    QTest::newRow("two values without operator") << "[[Kelas] 'x']"
                                                 << "berlebihan";
    QTest::newRow("empty brackets") << "[]"
                                    << "tidak lengkap";
}

void TestReportExpr::refused()
{
    QFETCH(QString, line);
    QFETCH(QString, mentions);
    QString error;
    QVERIFY(!TextLine::parse(line, &error));
    QVERIFY2(error.contains(mentions), qPrintable(error));
}

void TestReportExpr::formats_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("shown"); // "<none>": the pattern does not apply

    QTest::newRow("percent two decimals") << "##0.00" << QVariant(69.5) << "69.50";
    QTest::newRow("below one keeps the zero") << "##0.00" << QVariant(0.5) << "0.50";
    QTest::newRow("whole number") << "##0.00" << QVariant(100) << "100.00";
    QTest::newRow("rounds half up") << "##0.00" << QVariant(69.995) << "70.00";
    QTest::newRow("rounds down") << "##0.00" << QVariant(69.994) << "69.99";
    QTest::newRow("negative") << "##0.00" << QVariant(-3.14159) << "-3.14";
    // Rounding leaves nothing but zeros, and the minus sign is dropped with them.
    QTest::newRow("negative rounding to zero") << "0.0" << QVariant(-0.04) << "0.0";
    QTest::newRow("grade average") << "0.000" << QVariant(1.5) << "1.500";
    QTest::newRow("grade average from text")
        << "0.000" << QVariant(QStringLiteral("2.25")) << "2.250";
    // 2.5 lies exactly in the middle, so this tells rounding half up, 3, from rounding to the even
    // digit, 2.
    QTest::newRow("no decimals rounds") << "0" << QVariant(2.5) << "3";
    QTest::newRow("grouping") << "#,##0" << QVariant(1234567) << "1,234,567";
    // Rounding has to come before grouping: 999.96 becomes 1000.0, and the new digit brings in a
    // separator.
    QTest::newRow("grouping small") << "#,##0.0" << QVariant(999.96) << "1,000.0";
    QTest::newRow("optional decimals") << "0.##" << QVariant(2.5) << "2.5";
    // With no decimals left to show, the decimal point goes too.
    QTest::newRow("optional decimals, whole") << "0.##" << QVariant(2.0) << "2";
    QTest::newRow("no integer digit") << "#.00" << QVariant(0.5) << ".50";
    QTest::newRow("leading zeros") << "000" << QVariant(7) << "007";
    QTest::newRow("text around") << "0.00'%'" << QVariant(12.5) << "12.50%";
    QTest::newRow("suffix unquoted") << "0.0 mata" << QVariant(3) << "3.0 mata";
    // The part after the semicolon is used for negative numbers and brings its own sign, here the
    // parentheses, so no minus is added.
    QTest::newRow("negative section") << "0.00;(0.00)" << QVariant(-2) << "(2.00)";
    QTest::newRow("positive with negative section") << "0.00;(0.00)" << QVariant(2) << "2.00";
    QTest::newRow("large") << "##0.00" << QVariant(123456789.125) << "123456789.13";
    // A text that is no number gets no result instead of a zero, which lets the caller tell it
    // apart and keep the text as it is.
    QTest::newRow("absent mark stays") << "##0.00" << QVariant(QStringLiteral("T")) << "<none>";
    QTest::newRow("empty stays empty") << "##0.00" << QVariant() << "<none>";
    QTest::newRow("date") << "dd/mm/yyyy" << QVariant(QDate(2024, 3, 5)) << "05/03/2024";
    // nn stands for minutes, since mm is the month.
    QTest::newRow("date and time")
        << "dd-mm-yy hh:nn" << QVariant(QDateTime(QDate(2024, 12, 1), QTime(9, 7)))
        << "01-12-24 09:07";
    QTest::newRow("date pattern on a number") << "dd/mm/yyyy" << QVariant(5) << "<none>";
}

void TestReportExpr::formats()
{
    QFETCH(QString, pattern);
    QFETCH(QVariant, value);
    QFETCH(QString, shown);
    const auto out = DisplayFormat(pattern).apply(value);
    QCOMPARE(out.value_or(QStringLiteral("<none>")), shown);
}

void TestReportExpr::formatsFollowTheWorkstation()
{
    // A QLocale made without arguments is a copy of the current default, which is put back below.
    // That happens before the comparisons because QCOMPARE leaves the function when it fails, and
    // the tests after it would then run with German numbers.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The comma and point in the pattern mark places, not characters: German swaps them in the
    // output, 1.234,50.
    const auto shown = DisplayFormat(QStringLiteral("#,##0.00")).apply(1234.5);
    const QString plain = value::toText(2.5);
    QLocale::setDefault(before);
    QCOMPARE(shown.value_or(QString()), QStringLiteral("1.234,50"));
    QCOMPARE(plain, QStringLiteral("2,5"));
}

void TestReportExpr::numbersForExports_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("numeric");
    QTest::newRow("mark") << "85" << true;
    QTest::newRow("decimal") << "69.50" << true;
    QTest::newRow("negative") << "-3" << true;
    QTest::newRow("zero") << "0" << true;
    // As a number it would turn into 123, so a leading zero makes it text. A single "0" still
    // counts as a number.
    QTest::newRow("index number keeps its zero") << "0123" << false;
    QTest::newRow("absent") << "T" << false;
    QTest::newRow("formula-like") << "=1+2" << false;
    QTest::newRow("hyphen") << "-" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("slot text") << "85-A" << false;
}

void TestReportExpr::numbersForExports()
{
    QFETCH(QString, text);
    QFETCH(bool, numeric);
    QCOMPARE(value::looksNumeric(text), numeric);
}

// Runs with a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestReportExpr)
#include "tst_report_expr.moc"
