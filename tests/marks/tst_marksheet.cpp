// The fill-in sheet of a class: what the .csv and .xlsx hold, and how a filled sheet's rows
// are taken back.
#include "marks/MarkImportCheck.h"
#include "marks/MarkSheet.h"
#include "results/GradingScheme.h"
#include "support/FileSizeLimit.h"
#include "support/ZipEntry.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace markora;

// Checks a class's mark sheet in both directions, out to a file and back into marks. The write
// tests save one four-pupil sample and inspect the resulting bytes or the unzipped parts. The
// parse tests turn rows of cells into numbered lines, and the check tests hold such lines against
// the pupils, their stored values and a grading scheme. Qt Test runs a slot that has a `_data`
// partner once per table row, so the cases live in the tables and the bodies compare. The shared
// temporary folder puts no order on the tests, because they use different file names in it.
class TestMarkSheet : public QObject
{
    Q_OBJECT

private slots:
    void csvBytes();
    void xlsxParts();
    void unknownSuffix();
    void failedWriteKeepsTheOldFile_data();
    void failedWriteKeepsTheOldFile();
    void parse_data();
    void parse();
    void check_data();
    void check();

private:
    // The four pupils take different paths through the writer: a comma inside a name, a name that
    // begins like a formula and holds quotes, and names in Chinese and Tamil script. Pupils 13 and
    // 15 also have no certificate number and no mark, so empty cells are covered. Changing a pupil
    // here changes the expected bytes and the row range in the tests below.
    static MarkSheet sample()
    {
        MarkSheet s;
        s.school = QStringLiteral("SK TAMAN MELATI");
        s.test = QStringLiteral("PPT2026");
        s.className = QStringLiteral("4A");
        s.subject = QStringLiteral("01 - BAHASA MELAYU");
        s.lines = {
            {12, QStringLiteral("ABU BIN ALI, JR"), QStringLiteral("A123"), QStringLiteral("85")},
            {13, QStringLiteral("=HYPERLINK(\"x\")"), QString(), QString()},
            {14, QStringLiteral("陈美玲"), QStringLiteral("B7"), QStringLiteral("T")},
            {15, QStringLiteral("கவிதா"), QString(), QString()}};
        return s;
    }
    // Removed with its contents when the test object is destroyed.
    QTemporaryDir m_dir;
};

void TestMarkSheet::csvBytes()
{
    const QString path = m_dir.filePath(QStringLiteral("a.csv"));
    // An empty optional means the sheet was written; otherwise it holds the message for the user.
    QCOMPARE(sample().write(path), std::nullopt);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The byte order mark is joined on as raw bytes, outside the text that toUtf8() encodes;
    // spreadsheet programs use it to recognise UTF-8. Pupil 13 shows the two steps on a name:
    // =HYPERLINK("x") first gets an apostrophe so that it is not run as a formula, then the field
    // is quoted and its inner quotes doubled, giving "'=HYPERLINK(""x"")". The empty certificate
    // number and mark remain as two bare commas.
    const QByteArray expected =
        QByteArray("\xEF\xBB\xBF") + QStringLiteral("Sekolah,SK TAMAN MELATI\r\n"
                                                    "Ujian,PPT2026\r\n"
                                                    "Kelas,4A\r\n"
                                                    "Mata Pelajaran,01 - BAHASA MELAYU\r\n"
                                                    "\r\n"
                                                    "ID,Nama Murid,No Sijil Lahir,Markah\r\n"
                                                    "12,\"ABU BIN ALI, JR\",A123,85\r\n"
                                                    "13,\"'=HYPERLINK(\"\"x\"\")\",,\r\n"
                                                    "14,陈美玲,B7,T\r\n"
                                                    "15,கவிதா,,\r\n")
                                         .toUtf8();
    QCOMPARE(f.readAll(), expected);
}

void TestMarkSheet::xlsxParts()
{
    const QString path = m_dir.filePath(QStringLiteral("a.xlsx"));
    QCOMPARE(sample().write(path), std::nullopt);
    // An .xlsx file is a zip of XML parts. Cell texts sit in the shared strings and the sheet
    // refers to them by index, so names are looked for in one part and cell layout in the other.
    const QByteArray sheet = test::unzipEntry(path, "xl/worksheets/sheet1.xml");
    const QByteArray strings = test::unzipEntry(path, "xl/sharedStrings.xml");
    QVERIFY(!sheet.isEmpty());
    // Locked cells, no password; the marks of rows 7 to 10 checked by the validation.
    QVERIFY(sheet.contains("<sheetProtection"));
    QVERIFY(!sheet.contains("password"));
    // Four heading lines, a blank one and the titles fill rows 1 to 6, so the four pupils take
    // rows 7 to 10; D is the fourth column, Markah. A fifth pupil in sample() would make this
    // D7:D11.
    QVERIFY(sheet.contains("sqref=\"D7:D10\""));
    // The less-than sign is escaped because the formula is stored as XML text. D7 is a relative
    // reference, which a spreadsheet shifts for the other cells of the range.
    QVERIFY(sheet.contains("VALUE(D7)&lt;=100"));
    // Names whole in every script; the formula-looking name stays a text, not a formula.
    for (const char* text : {"ABU BIN ALI, JR", "陈美玲", "கவிதா", "=HYPERLINK(\"x\")",
                             "Nama Murid", "SK TAMAN MELATI"})
        QVERIFY2(strings.contains(text), text);
    // A formula would be stored in an f element of its cell, so the sheet must have none.
    QVERIFY(!sheet.contains("<f>"));
    // The IDs are numbers.
    QVERIFY(sheet.contains("<c r=\"A7\" s=\"0\"><v>12</v></c>") ||
            sheet.contains("<c r=\"A7\"><v>12</v></c>"));
    // The mark cells' style is unlocked text.
    const QByteArray styles = test::unzipEntry(path, "xl/styles.xml");
    // Cells count as locked by default once a sheet is protected, so the mark cells need this
    // explicit attribute or nobody could fill them in.
    QVERIFY(styles.contains("locked=\"0\""));
    QVERIFY(styles.contains("numFmtId=\"49\""));
}

void TestMarkSheet::unknownSuffix()
{
    const QString path = m_dir.filePath(QStringLiteral("a.ods"));
    QCOMPARE(sample().write(path), QStringLiteral("Fail %1 bukan .xlsx atau .csv.").arg(path));
    // A refused suffix must not leave an empty file behind.
    QVERIFY(!QFile::exists(path));
    // The first 47 characters are compared, 5 for "Fail ", 22 for the path and 20 for the rest, so
    // whatever follows them may vary. If the write wrongly succeeded, value_or() gives an empty
    // text and the comparison fails.
    QCOMPARE(sample().write(QStringLiteral("/nonexistent-dir/a.csv")).value_or(QString()).left(47),
             QStringLiteral("Fail /nonexistent-dir/a.csv tidak dapat ditulis"));
}

void TestMarkSheet::failedWriteKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("xlsx") << "markah.xlsx";
    QTest::newRow("csv") << "markah.csv";
}

void TestMarkSheet::failedWriteKeepsTheOldFile()
{
    // A sheet written over an earlier one that fails partway (the disk full after 100 bytes)
    // leaves the earlier sheet whole, and nothing beside it.
    QFETCH(QString, file);
    // A folder of its own, because the listing below expects exactly one file and m_dir may hold
    // sheets from other tests.
    QTemporaryDir folder;
    const QString path = folder.filePath(file);
    // 19 bytes repeated 8 times make 152, more than the 100 allowed below, so a cut or overwritten
    // file cannot pass for this one.
    const QByteArray old = QByteArray("helaian diisi guru\n").repeated(8);
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(old), old.size());
    }
    std::optional<QString> problem;
    {
        // The limit lasts for this inner block, so the successful write at the end is not held to
        // it.
        test::FileSizeLimit full(100);
        QVERIFY(full.ok());
        problem = sample().write(path);
    }
    QVERIFY(problem);
    QVERIFY2(problem->startsWith(QStringLiteral("Fail %1 tidak dapat ditulis").arg(path)),
             qPrintable(*problem));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), old);
    f.close();
    // Hidden files are listed too, since a leftover temporary file could have a name starting with
    // a dot.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{file});
    QCOMPARE(sample().write(path), std::nullopt);
    // The complete sheet is larger than 100 bytes, which shows that the earlier attempt did have
    // to run into the limit.
    QVERIFY(QFileInfo(path).size() > 100);
}

void TestMarkSheet::parse_data()
{
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QStringList>("lines"); // "line|id|name|mark"

    const QStringList header{QStringLiteral("ID"), QStringLiteral("Nama Murid"),
                             QStringLiteral("No Sijil Lahir"), QStringLiteral("Markah")};
    // Line numbers count every row from 1, blank and heading rows included: the titles are row 3,
    // so the pupils come out as 4 and 6. The mark loses its surrounding spaces, the apostrophe put
    // before =X by the writer is taken off again, and a row that ends before the mark column gives
    // an empty mark.
    QTest::newRow("as written")
        << QList<QStringList>{{QStringLiteral("Sekolah"), QStringLiteral("SK")},
                              {},
                              header,
                              {QStringLiteral("12"), QStringLiteral("ABU"), QString(),
                               QStringLiteral(" 85 ")},
                              {},
                              {QStringLiteral("13"), QStringLiteral("'=X")}}
        << true << QStringList{QStringLiteral("4|12|ABU|85"), QStringLiteral("6|13|=X|")};
    // Columns are found by their titles, not their positions. A blank title is passed over, and
    // the certificate column may be absent.
    QTest::newRow("columns moved, titles in any case")
        << QList<QStringList>{{QStringLiteral("markah"), QStringLiteral("id"), QString(),
                               QStringLiteral("NAMA MURID")},
                              {QStringLiteral("T"), QStringLiteral("5"), QString(),
                               QStringLiteral("CHONG")}}
        << true << QStringList{QStringLiteral("2|5|CHONG|T")};
    // Taking off this apostrophe would change the name, and the name is later compared with the
    // pupil's own.
    QTest::newRow("an apostrophe before plain text stays")
        << QList<QStringList>{header, {QStringLiteral("7"), QStringLiteral("'AMIR")}} << true
        << QStringList{QStringLiteral("2|7|'AMIR|")};
    QTest::newRow("no mark column")
        << QList<QStringList>{{QStringLiteral("ID"), QStringLiteral("Nama Murid")}} << false
        << QStringList();
    QTest::newRow("empty") << QList<QStringList>{} << false << QStringList();
}

void TestMarkSheet::parse()
{
    QFETCH(QList<QStringList>, rows);
    QFETCH(bool, found);
    QFETCH(QStringList, lines);
    const std::optional<FilledMarkSheet> sheet = FilledMarkSheet::parse(rows);
    QCOMPARE(sheet.has_value(), found);
    // The cases without a title row end here, as there is no sheet to read lines from.
    if (!sheet)
        return;
    QStringList got;
    // The three texts go into one arg() call, which fills their places in a single pass, so a %
    // inside a name is not taken for a place.
    for (const FilledMarkSheet::Line& l : sheet->lines)
        got << QStringLiteral("%1|%2|%3|%4").arg(l.lineNumber).arg(l.id, l.name, l.mark);
    QCOMPARE(got, lines);
}

void TestMarkSheet::check_data()
{
    QTest::addColumn<QStringList>("lines");  // "id|name|mark", numbered from line 7
    QTest::addColumn<QStringList>("stored"); // "id|mark|grade" of the pupils with a stored value
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("expected"); // "id|mark|grade" written when accepted
    QTest::addColumn<QString>("counts");       // "new changed unchanged empty"
    QTest::addColumn<QStringList>("faults");

    const QString bm = QStringLiteral("01");
    // 085 is read as 85 and reaches the A bound of 80. Letter case and doubled spaces do not
    // matter when names are compared, and t becomes T, which is its own grade. The empty cell of
    // pupil 14 is counted but writes nothing.
    QTest::newRow("new marks, an empty cell")
        << QStringList{QStringLiteral("12|ABU BIN ALI|085"), QStringLiteral("13|chong  wei|t"),
                       QStringLiteral("14|陈美玲|")}
        << QStringList() << bm << QStringList{QStringLiteral("12|85|A"), QStringLiteral("13|T|T")}
        << QStringLiteral("2 0 0 1") << QStringList();
    // An empty cell does not delete a stored mark, and a cell holding spaces counts as empty.
    QTest::newRow("empty cells over stored marks leave them")
        << QStringList{QStringLiteral("12|ABU BIN ALI|"), QStringLiteral("13|CHONG WEI|  "),
                       QStringLiteral("14|陈美玲|")}
        << QStringList{QStringLiteral("12|70|B"), QStringLiteral("13|T|T"),
                       QStringLiteral("14|55|C")}
        << bm << QStringList() << QStringLiteral("0 0 0 3") << QStringList();
    // 070 equals the stored 70, so that line is counted as unchanged and left out of the marks to
    // write.
    QTest::newRow("unchanged, changed and new")
        << QStringList{QStringLiteral("12|ABU BIN ALI|070"), QStringLiteral("13|CHONG WEI|45"),
                       QStringLiteral("14|陈美玲|100")}
        << QStringList{QStringLiteral("12|70|B"), QStringLiteral("13|T|T")} << bm
        << QStringList{QStringLiteral("13|45|D"), QStringLiteral("14|100|A")}
        << QStringLiteral("1 1 1 0") << QStringList();
    QTest::newRow("absent over a mark, a mark over absent, absent kept")
        << QStringList{QStringLiteral("12|ABU BIN ALI|T"), QStringLiteral("13|CHONG WEI|40"),
                       QStringLiteral("14|陈美玲|t")}
        << QStringList{QStringLiteral("12|55|C"), QStringLiteral("13|T|T"),
                       QStringLiteral("14|T|T")}
        << bm << QStringList{QStringLiteral("12|T|T"), QStringLiteral("13|40|D")}
        << QStringLiteral("0 2 1 0") << QStringList();
    // The grading changed since the mark was stored: the same mark is written with its grade.
    QTest::newRow("the same mark with a stale grade")
        << QStringList{QStringLiteral("12|ABU BIN ALI|70")}
        << QStringList{QStringLiteral("12|70|C")} << bm << QStringList{QStringLiteral("12|70|B")}
        << QStringLiteral("0 1 0 0") << QStringList();
    // Subject 42 has no bounds in the scheme, so no grade can be worked out and the stored C goes
    // along with the new mark. The stored mark is null, which makes 70 a new mark and not a
    // changed one.
    QTest::newRow("subject not in the register keeps the grade")
        << QStringList{QStringLiteral("12|ABU BIN ALI|70")}
        << QStringList{QStringLiteral("12|<null>|C")} << QStringLiteral("42")
        << QStringList{QStringLiteral("12|70|C")} << QStringLiteral("1 0 0 0") << QStringList();
    QTest::newRow("every fault, each with its line, empty cells checked too")
        << QStringList{QStringLiteral("99|X|50"),
                       QStringLiteral("abc|ABU BIN ALI|50"),
                       QStringLiteral("12|ABU BIN AHMAD|50"),
                       QStringLiteral("13|CHONG WEI|101"),
                       QStringLiteral("14|陈美玲|1T"),
                       QStringLiteral("12|ABU BIN ALI|50"),
                       QStringLiteral("12|ABU BIN ALI|60"),
                       QStringLiteral("98|X|"),
                       QStringLiteral("13|CHONG WEI|")}
        << QStringList{QStringLiteral("12|70|B")} << bm << QStringList()
        << QStringLiteral("0 0 0 0")
        << QStringList{
               QStringLiteral("Baris 7: ID 99 bukan murid kelas ini."),
               QStringLiteral("Baris 8: ID abc bukan murid kelas ini."),
               QStringLiteral(
                   "Baris 9: nama ABU BIN AHMAD tidak sama dengan nama murid ID 12 (ABU BIN ALI)."),
               QStringLiteral("Baris 10: markah \"101\" tidak sah."),
               QStringLiteral("Baris 11: markah \"1T\" tidak sah."),
               QStringLiteral("Baris 13: murid ID 12 sudah ada pada baris 12."),
               QStringLiteral("Baris 14: ID 98 bukan murid kelas ini."),
               QStringLiteral("Baris 15: murid ID 13 sudah ada pada baris 10.")};
    // A name typed with a % in it is quoted as typed, not read as a place for a value.
    QTest::newRow("name with %2")
        << QStringList{QStringLiteral("12|ABU %2 %1|50")} << QStringList() << bm << QStringList()
        << QStringLiteral("0 0 0 0")
        << QStringList{QStringLiteral(
               "Baris 7: nama ABU %2 %1 tidak sama dengan nama murid ID 12 (ABU BIN ALI).")};
}

void TestMarkSheet::check()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, stored);
    QFETCH(QString, code);
    QFETCH(QStringList, expected);
    QFETCH(QString, counts);
    QFETCH(QStringList, faults);
    FilledMarkSheet sheet;
    // Numbering starts at 7, the first pupil row of a written sheet. split() keeps empty parts, so
    // a line ending in | still has its third field.
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList f = lines.at(i).split(QLatin1Char('|'));
        sheet.lines << FilledMarkSheet::Line{7 + i, f.at(0), f.at(1), f.at(2)};
    }
    const QList<MarkImportCheck::Pupil> pupils{{12, QStringLiteral("ABU BIN ALI")},
                                               {13, QStringLiteral("CHONG WEI")},
                                               {14, QStringLiteral("陈美玲")}};
    // A null value means nothing is stored, which an empty text would not express.
    auto value = [](const QString& text) {
        return text == QLatin1String("<null>") ? QVariant() : QVariant(text);
    };
    QHash<qint64, MarkImportCheck::Stored> before;
    for (const QString& s : stored) {
        const QStringList f = s.split(QLatin1Char('|'));
        before.insert(f.at(0).toLongLong(), {value(f.at(1)), value(f.at(2))});
    }
    GradingScheme scheme;
    // The bounds are the lowest marks for A, B, C and D, so 40 is still a D. Only subject 01 gets
    // any.
    scheme.set(QStringLiteral("01"), SubjectBounds{{80, 65, 50, 40}});
    const MarkImportCheck::Result r = MarkImportCheck::check(sheet, pupils, before, scheme, code);
    QCOMPARE(r.faults, faults);
    QCOMPARE(r.accepted(), faults.isEmpty());
    auto text = [](const QVariant& v) {
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    };
    QStringList got;
    for (const MarkImportCheck::MarkLine& m : r.marks)
        got << QStringLiteral("%1|%2|%3").arg(m.id).arg(text(m.mark.toVariant()), text(m.grade));
    QCOMPARE(got, expected);
    QCOMPARE(
        QStringLiteral("%1 %2 %3 %4").arg(r.added).arg(r.changed).arg(r.unchanged).arg(r.leftEmpty),
        counts);
}

// The guiless main creates no GUI application, which is enough because no widget is used here. The
// moc file is included below because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestMarkSheet)
#include "tst_marksheet.moc"
