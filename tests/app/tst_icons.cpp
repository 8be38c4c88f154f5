// Action icons, as the features register them in the main window: every action has a drawn
// icon at each toolbar and menu size, the report icons can be told apart, unknown names get
// nothing and an action takes one icon only. With MARKORA_ICON_SHEET set to a file
// name, contactSheet writes every icon at 32 and 16 pixels with its name into that PNG.

#include "app/TfrmMain.h"
#include "core/ActionTable.h"
#include "core/CursorControl.h"
#include "core/LoginContext.h"
#include "core/Progress.h"
#include "core/Tdata.h"
#include "support/RecordingMessenger.h"
#include "ui/ActionIcons.h"
#include "ui/IconKit.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTest>

using namespace markora;

namespace {

// The printed reports, in toolbar order; these are the icons a teacher picks a report by.
const QStringList kReports = {"acPrintSlips",
                              "acPrintSlipEcon",
                              "acPrintStudentsSubjects",
                              "acPrintGradesAnalysis",
                              "acPrintBestStudentMP",
                              "acPrintSubjects",
                              "acCetakPrestasiMarkahMPel",
                              "acCetakAnaSatuMP",
                              "tbTaburan",
                              "acTaburanBIlA",
                              "acTaburanLulus",
                              "acTaburanGagal",
                              "acPrintBilGagalSatu",
                              "acPrintSenaraiGagalSatu",
                              "acPrintOverallByGender",
                              "acPrintSubjectsByGender",
                              "acPrintMarkSheet",
                              "acPrintTableSlips",
                              "acPrintEnvelopes"};

// Compared as a set in namesListEveryIconOnce, so unlike kReports the order here is free. A newly
// registered action has to be added to one of the two lists, or that test fails.
const QStringList kOthers = {"acLogin",
                             "acLogout",
                             "acChangePassword",
                             "acStop",
                             "acEditProfile",
                             "acDeleteProfile",
                             "acChangeClassIndividual",
                             "acChangeClassGroup",
                             "acEditMarkahBySubject",
                             "acEditMarkIndividual",
                             "acDeleteMarks",
                             "acAddSubjects",
                             "acDeleteSubjects",
                             "acProcessMarks",
                             "acProcessResults",
                             "acPrintMissingMarks",
                             "acPrintMarkHistory",
                             "acModifySubjects",
                             "acModifyPositionSetting",
                             "acClassSetting",
                             "acSetGradeDescriptions",
                             "acCreateTest",
                             "acDeleteTest",
                             "acChangeDescription",
                             "acCompactDatabase",
                             "acImpotDataMurid",
                             "acCheckIntegrity",
                             "acManageUsers",
                             "acInsertLogo",
                             "acHelp",
                             "acAbout"};

// Edge lengths in pixels. iconIsDrawnAtEachSize expects the registry to draw each one and the
// QIcon to offer it, so a size added here must be produced there as well.
const int kSizes[] = {16, 24, 32, 48};

QImage image(const QPixmap& pm)
{
    // One common format for both sides of a comparison: QImage counts images of different formats
    // as unequal, and with unpremultiplied ARGB32 the colours that coverage collects are the plain
    // ones.
    return pm.toImage().convertToFormat(QImage::Format_ARGB32);
}

// The painter drawn on its own, by a registry that holds only it.
QPixmap registeredPixmap(ActionIcons::Painter paint, int size)
{
    // acAbout is only a key here; any action would do, as long as the name passed to pixmap
    // belongs to the same id. The registry lives just for this call, so nothing reaches the main
    // window's icons.
    ActionIcons alone;
    alone.add(ActionId::acAbout, paint);
    return alone.pixmap(QStringLiteral("acAbout"), size);
}

// What coverage finds in one image: the number of fully opaque pixels and the number of distinct
// colours among them.
struct Coverage
{
    int opaque = 0;
    int colours = 0;
};

Coverage coverage(const QImage& img)
{
    Coverage c;
    QSet<QRgb> seen;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb px = img.pixel(x, y);
            // Half-transparent pixels are left out. The soft edge of a shape against the empty
            // background would otherwise add many blended colours, and a flat one-colour icon
            // would pass as coloured.
            if (qAlpha(px) == 255) {
                ++c.opaque;
                seen.insert(px);
            }
        }
    c.colours = int(seen.size());
    return c;
}

} // namespace

class TestIcons : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void namesListEveryIconOnce();
    void everyTableActionHasIcon();

    void iconIsDrawnAtEachSize_data();
    void iconIsDrawnAtEachSize();

    void unknownNameHasNoIcon_data();
    void unknownNameHasNoIcon();

    void iconIsMadeOnce();
    void reportIconsDiffer();
    void secondIconRefused();

    void contactSheet();

private:
    // The registry of a main window whose features registered their actions.
    const ActionIcons& registered() const { return m_main->icons(); }

    Tdata m_data;
    LoginContext m_context;
    test::RecordingMessenger m_messenger;
    CursorControl m_cursor;
    RecordingProgressFactory m_progress;
    // Declared after the five objects it is built from and before the window that receives it.
    // Members are destroyed in reverse order, so this order has to stay.
    std::unique_ptr<AppServices> m_services;
    std::unique_ptr<TfrmMain> m_main;
};

void TestIcons::initTestCase()
{
    // One window serves all the tests, which only read its registry. It has to exist before the
    // first call of registered(), which dereferences m_main without a check.
    m_services = std::make_unique<AppServices>(
        AppServices{m_data, m_context, m_messenger, m_cursor, m_progress});
    m_main = std::make_unique<TfrmMain>(*m_services);
}

void TestIcons::cleanupTestCase()
{
    // The window goes first, while the services it was given still exist.
    m_main.reset();
}

void TestIcons::namesListEveryIconOnce()
{
    const QStringList names = registered().names();
    // A repeated name makes the set smaller than the list. This has to be checked on the list
    // itself, because the set comparison of the remaining names below would hide a duplicate.
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
    // The first 19 names must be the reports in exactly this order; the 31 after them may come in
    // any order.
    QCOMPARE(names.mid(0, kReports.size()), kReports);
    const QStringList rest = names.mid(kReports.size());
    QCOMPARE(QSet<QString>(rest.begin(), rest.end()),
             QSet<QString>(kOthers.begin(), kOthers.end()));
}

void TestIcons::everyTableActionHasIcon()
{
    const QStringList names = registered().names();
    for (const ActionSpec& action : ActionTable::actions())
        QVERIFY2(names.contains(action.name), qPrintable(action.name));
    // The distribution button has its own accessor in ActionTable, so it is asked for separately
    // from the loop over actions().
    QVERIFY(names.contains(ActionTable::distributionButton()));
}

void TestIcons::iconIsDrawnAtEachSize_data()
{
    QTest::addColumn<QString>("name");
    // A row for each name, so that a failure tells which icon is wrong and the other icons are
    // still tested.
    for (const QString& name : kReports + kOthers)
        QTest::newRow(qPrintable(name)) << name;
}

void TestIcons::iconIsDrawnAtEachSize()
{
    QFETCH(QString, name);
    const QIcon icon = registered().icon(name);
    QVERIFY(!icon.isNull());
    const QList<QSize> offered = icon.availableSizes();
    for (int size : kSizes) {
        // Checked before asking for the pixmap, since QIcon falls back on another size when the
        // wanted one is not there.
        QVERIFY2(offered.contains(QSize(size, size)), qPrintable(QString::number(size)));
        const QImage drawn = image(registered().pixmap(name, size));
        QCOMPARE(drawn.size(), QSize(size, size));
        // The icon hands out the pixmap drawn for that size, not a scaled neighbour.
        QCOMPARE(image(icon.pixmap(QSize(size, size))), drawn);
        // The limit below is an integer division: at 16 pixels 256 / 10 gives 25 opaque pixels, at
        // 24 it is 57, at 32 it is 102 and at 48 it is 230.
        const Coverage c = coverage(drawn);
        // Something solid covering at least a tenth of the square, in more than one colour.
        QVERIFY2(c.opaque >= size * size / 10,
                 qPrintable(QStringLiteral("%1 px: %2 opaque").arg(size).arg(c.opaque)));
        QVERIFY2(c.colours > 1, qPrintable(QStringLiteral("%1 px: one colour").arg(size)));
    }
}

void TestIcons::unknownNameHasNoIcon_data()
{
    QTest::addColumn<QString>("name");
    // Names must match exactly. The rows try a null string, a different case, an untrimmed space
    // and acTaburan, which is only the beginning of three real names such as acTaburanLulus.
    QTest::newRow("empty") << QString();
    QTest::newRow("not an action") << QStringLiteral("acTiadaApaApa");
    QTest::newRow("other case") << QStringLiteral("ACPRINTSLIPS");
    QTest::newRow("submenu prefix") << QStringLiteral("acTaburan");
    QTest::newRow("trailing space") << QStringLiteral("acHelp ");
}

void TestIcons::unknownNameHasNoIcon()
{
    QFETCH(QString, name);
    QVERIFY(registered().icon(name).isNull());
    QVERIFY(registered().pixmap(name, 32).isNull());
}

void TestIcons::iconIsMadeOnce()
{
    const QIcon first = registered().icon(QStringLiteral("acPrintSlips"));
    QCOMPARE(registered().icon(QStringLiteral("acPrintSlips")).cacheKey(), first.cacheKey());
    // Copies of one QIcon share a cache key, so equal keys above mean the stored icon was handed
    // out again. This line rules out the trivial pass: null icons all have the key 0 and would
    // compare equal too.
    QVERIFY(registered().icon(QStringLiteral("acPrintSlipEcon")).cacheKey() != first.cacheKey());
}

void TestIcons::reportIconsDiffer()
{
    QList<QImage> drawn;
    for (const QString& name : kReports)
        drawn << image(registered().pixmap(name, 32));
    // Starting j at i + 1 compares each pair once and no image with itself: 19 reports give 19 *
    // 18 / 2 = 171 comparisons. Only the 32 pixel drawings are compared.
    for (int i = 0; i < drawn.size(); ++i)
        for (int j = i + 1; j < drawn.size(); ++j)
            QVERIFY2(drawn[i] != drawn[j],
                     qPrintable(kReports[i] + QStringLiteral(" = ") + kReports[j]));
}

void TestIcons::secondIconRefused()
{
    // A registry of its own, so the refused additions do not touch the main window's icons that
    // other tests read.
    ActionIcons registry;
    const ActionIcons::Painter plain = [](icons::Canvas& c) {
        icons::sheet(c, QRectF(8, 4, 48, 56));
    };
    const ActionIcons::Painter other = [](icons::Canvas& c) {
        icons::block(c, QRectF(8, 8, 48, 48), icons::kRed);
    };
    QVERIFY(registry.add(ActionId::acLogin, plain));
    QVERIFY(!registry.add(ActionId::acLogin, other));
    // The distribution button has a place separate from the actions: it accepts a painter after
    // acLogin is taken, and then refuses a second one in the same way.
    QVERIFY(registry.addDistributionButton(other));
    QVERIFY(!registry.addDistributionButton(plain));
    // The button was added last but is listed first, so names() does not simply follow the order
    // of registration.
    QCOMPARE(registry.names(), (QStringList{ActionTable::distributionButton(), "acLogin"}));
    // The first registration stands.
    QCOMPARE(image(registry.pixmap(QStringLiteral("acLogin"), 32)),
             image(registeredPixmap(plain, 32)));
    // An id that nobody registered gives a null icon, the same answer as an unknown name.
    QVERIFY(registry.icon(ActionId::acLogout).isNull());
}

void TestIcons::contactSheet()
{
    const QString path = qEnvironmentVariable("MARKORA_ICON_SHEET");
    if (path.isEmpty())
        QSKIP("MARKORA_ICON_SHEET not set");
    const QStringList names = registered().names();
    const int columns = 4, cellW = 230, cellH = 44;
    // Rounds up so that a part-filled last row gets its space: 50 names give (50 + 3) / 4 = 13
    // rows, and a sheet of 920 by 572 pixels.
    const int rows = int((names.size() + columns - 1) / columns);
    QImage sheet(columns * cellW, rows * cellH, QImage::Format_ARGB32);
    sheet.fill(QColor(239, 239, 239));
    QPainter p(&sheet);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    p.setFont(font);
    p.setPen(Qt::black);
    for (int i = 0; i < names.size(); ++i) {
        // Cells fill from left to right, then downwards: i = 5 is column 1 of row 1, at x = 230
        // and y = 44.
        const int x = (i % columns) * cellW, y = (i / columns) * cellH;
        // Both icons are centred in the 44 pixel cell: 6 + 32 + 6 for the large one and 14 + 16 +
        // 14 for the small one. Across, they take 6 to 38 and 44 to 60, and the name starts at 66.
        p.drawPixmap(x + 6, y + 6, registered().pixmap(names[i], 32));
        p.drawPixmap(x + 44, y + 14, registered().pixmap(names[i], 16));
        p.drawText(QRect(x + 66, y, cellW - 70, cellH), Qt::AlignVCenter | Qt::AlignLeft, names[i]);
    }
    // The painter has to let go of the image before it is saved.
    p.end();
    QVERIFY2(sheet.save(path, "PNG"), qPrintable(path));
}

QTEST_MAIN(TestIcons)
#include "tst_icons.moc"
