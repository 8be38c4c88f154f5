/*
 * Holds one loaded template with the data sets, record limits, variables and footnote bound to it,
 * and turns them into prepared pages. Loading a template comes first, since it drops the earlier
 * pages and variables; the program then edits objects, binds data and calls prepare() or
 * preview(). An unknown object or group, an object of the wrong kind or a bad expression shows a
 * message and sets m_failed. From then on object edits and prepare() fail silently, until a
 * template loads successfully.
 */
#include "reports/ReportEngine.h"

#include "core/DataSet.h"
#include "core/Messenger.h"
#include "reports/ReportBuilder.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace markora::reports {

ReportEngine::ReportEngine(Messenger& messenger) : m_messenger(messenger) {}

ReportEngine::~ReportEngine() = default;

QString ReportEngine::missingTemplateMessage(const QString& path)
{
    return QStringLiteral("Fail templat laporan tidak dijumpai:\r\n%1")
        .arg(QDir::toNativeSeparators(path));
}

QString ReportEngine::brokenTemplateMessage(const QString& path, const QString& detail)
{
    // Both values go into one arg() call, so a marker such as %2 inside the path is not replaced
    // by the detail.
    return QStringLiteral("Fail templat laporan tidak sah:\r\n%1\r\n%2")
        .arg(QDir::toNativeSeparators(path), detail);
}

QString ReportEngine::missingObjectMessage(const QString& object, const QString& templateName)
{
    return QStringLiteral("Objek \"%1\" tiada dalam templat laporan %2.").arg(object, templateName);
}

QString ReportEngine::missingGroupMessage(const QString& group, const QString& templateName)
{
    return QStringLiteral("Kumpulan \"%1\" tiada dalam templat laporan %2.")
        .arg(group, templateName);
}

QString ReportEngine::brokenExpressionMessage(const QString& object, const QString& detail)
{
    return QStringLiteral("Ungkapan tidak sah dalam objek \"%1\":\r\n%2").arg(object, detail);
}

QString ReportEngine::missingChartFieldMessage(const QString& chart, const QString& templateName,
                                               int line, const QString& field)
{
    // The name brings its own leading space and quotes, so a chart without a name reads "data
    // carta, templat" with no gap or empty quotes.
    const QString which = chart.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(chart);
    return QStringLiteral("Medan \"%1\" tiada dalam data carta%2, templat laporan %3 baris %4.")
        .arg(field, which, templateName)
        .arg(line);
}

// Both loaders end here. State is reset before the template is checked, so a failed load leaves
// nothing of the previous report. Bound data sets, record limits and the footnote survive a load;
// endRun() clears those.
bool ReportEngine::acceptTemplate(std::optional<ReportTemplate> t, const QString& path,
                                  const QString& error)
{
    m_prepared.clear();
    m_variables.clear();
    m_firstPageLandscape = false;
    m_pageSetup.reset();
    if (!t) {
        // Nothing of the file is used; the run prints nothing.
        m_template = ReportTemplate();
        m_failed = true;
        m_messenger.error(brokenTemplateMessage(path, error));
        return false;
    }
    m_template = std::move(*t);
    m_failed = false;
    return true;
}

bool ReportEngine::loadTemplate(const QString& path)
{
    // Checked ahead of the reader so that a missing file gets its own message; the reset must
    // match the one in acceptTemplate().
    if (!QFileInfo(path).isFile()) {
        m_template = ReportTemplate();
        m_prepared.clear();
        m_variables.clear();
        m_firstPageLandscape = false;
        m_pageSetup.reset();
        m_failed = true;
        m_messenger.error(missingTemplateMessage(path));
        return false;
    }
    QString error;
    auto t = TemplateReader::readFile(path, &error);
    return acceptTemplate(std::move(t), path, error);
}

// The name takes the place of a path in the error message.
bool ReportEngine::loadTemplateText(const QByteArray& xml, const QString& name)
{
    QString error;
    auto t = TemplateReader::read(xml, name, &error);
    return acceptTemplate(std::move(t), name, error);
}

// Null without a message once the engine has failed, so a run of edits after one bad name reports
// only the first.
ReportObject* ReportEngine::findObject(const QString& name)
{
    if (m_failed || !isLoaded())
        return nullptr;
    ReportObject* o = m_template.find(name);
    if (!o) {
        m_failed = true;
        m_messenger.error(missingObjectMessage(name, m_template.fileName()));
    }
    return o;
}

ReportObject* ReportEngine::textObject(const QString& name)
{
    ReportObject* o = findObject(name);
    // A null object was already dealt with by findObject(), so only the wrong kind is reported
    // here.
    if (o && !o->isText()) {
        m_failed = true;
        m_messenger.error(QStringLiteral("Objek \"%1\" dalam templat laporan %2 bukan objek teks.")
                              .arg(name, m_template.fileName()));
        return nullptr;
    }
    return o;
}

bool ReportEngine::setLines(const QString& object, const QStringList& lines)
{
    return writeLines(object, lines, true);
}

bool ReportEngine::setExpressionLines(const QString& object, const QStringList& lines)
{
    return writeLines(object, lines, false);
}

// The new lines are compiled at once; if that fails, the old lines and their literal flag come
// back, but the engine still counts as failed.
bool ReportEngine::writeLines(const QString& object, const QStringList& lines, bool literal)
{
    ReportObject* o = textObject(object);
    if (!o)
        return false;
    const QStringList before = o->lines;
    const bool wasLiteral = o->literalLines;
    o->lines = lines;
    o->literalLines = literal;
    QString error;
    if (!compileTextObject(*o, &error)) {
        o->lines = before;
        o->literalLines = wasLiteral;
        // Compiled again so that the compiled form matches the restored lines; no error is
        // collected, because the one to report is from the first attempt.
        compileTextObject(*o, nullptr);
        m_failed = true;
        m_messenger.error(brokenExpressionMessage(object, error));
        return false;
    }
    return true;
}

bool ReportEngine::setHighlight(const QString& object, const QString& condition)
{
    ReportObject* o = textObject(object);
    if (!o)
        return false;
    // Kept for the same rollback as in writeLines().
    const QString before = o->highlightCondition;
    o->highlightCondition = condition;
    QString error;
    if (!compileTextObject(*o, &error)) {
        o->highlightCondition = before;
        compileTextObject(*o, nullptr);
        m_failed = true;
        m_messenger.error(brokenExpressionMessage(object, error));
        return false;
    }
    return true;
}

// The format is stored without a check, so true means only that the text object exists.
bool ReportEngine::setDisplayFormat(const QString& object, const QString& format)
{
    ReportObject* o = textObject(object);
    if (!o)
        return false;
    o->displayFormat = format;
    return true;
}

bool ReportEngine::loadPicture(const QString& object, const QString& file)
{
    ReportObject* o = findObject(object);
    if (!o)
        return false;
    if (o->kind != ReportObject::Kind::Picture) {
        m_failed = true;
        m_messenger.error(
            QStringLiteral("Objek \"%1\" dalam templat laporan %2 bukan objek gambar.")
                .arg(object, m_template.fileName()));
        return false;
    }
    QImage image;
    // Loaded into a local first: an unreadable picture leaves the object's image as it was, and
    // neither shows a message nor fails the report.
    if (!image.load(file))
        return false;
    o->image = image;
    return true;
}

void ReportEngine::setFirstPageLandscape()
{
    // Stays set through endRun(); the next template load clears it.
    m_firstPageLandscape = true;
}

bool ReportEngine::setGroupEnabled(const QString& group, bool enabled)
{
    if (m_failed || !isLoaded())
        return false;
    Band* band = m_template.findGroup(group);
    if (!band) {
        m_failed = true;
        m_messenger.error(missingGroupMessage(group, m_template.fileName()));
        return false;
    }
    band->enabled = enabled;
    return true;
}

// The index shared by m_data and m_limits: 0 for master, 1 for detail, in any letter case. For -1
// the setters do nothing.
int ReportEngine::linkIndex(const QString& link) const
{
    if (link.compare(MasterLink, Qt::CaseInsensitive) == 0)
        return 0;
    if (link.compare(DetailLink, Qt::CaseInsensitive) == 0)
        return 1;
    return -1;
}

// Only the pointer is kept, so the data set must live until it is replaced or endRun() drops it.
void ReportEngine::setDataSet(const QString& link, const DataSet* data)
{
    const int i = linkIndex(link);
    if (i >= 0)
        m_data[i] = data;
}

const DataSet* ReportEngine::dataSet(const QString& link) const
{
    const int i = linkIndex(link);
    return i >= 0 ? m_data[i] : nullptr;
}

void ReportEngine::setRecordLimit(const QString& link, int records)
{
    const int i = linkIndex(link);
    // Negative counts become 0, because -1 marks a link with no limit set: -5 is stored as 0, not
    // as unlimited.
    if (i >= 0)
        m_limits[i] = qMax(0, records);
}

void ReportEngine::resetRecordLimit(const QString& link)
{
    const int i = linkIndex(link);
    if (i >= 0)
        m_limits[i] = -1;
}

int ReportEngine::recordLimit(const QString& link) const
{
    const int i = linkIndex(link);
    return i >= 0 ? m_limits[i] : -1;
}

void ReportEngine::setVariable(const QString& name, const QVariant& value)
{
    // Keys are lower case, so "Total" and "TOTAL" are one variable and the later value wins.
    m_variables.insert(name.toLower(), value);
}

// Drops the run's data and its pages, so they must be used before this. The template, its edits
// and m_failed remain.
void ReportEngine::endRun()
{
    m_data[0] = m_data[1] = nullptr;
    m_limits[0] = m_limits[1] = -1;
    m_masterMoved = nullptr;
    m_variables.clear();
    m_pageSetup.reset();
    m_prepared.clear();
    m_footnote.clear();
}

void ReportEngine::stampFootnote()
{
    if (m_footnote.isEmpty() || m_prepared.pages.isEmpty())
        return;
    PreparedStyle style;
    style.font = QFont(QStringLiteral("Arial"));
    style.font.setPointSizeF(8);
    style.font.setBold(true);
    style.align = Qt::AlignLeft | Qt::AlignBottom;
    style.lineHeight = 10;
    style.ascent = 8;
    // Taken before the append, so it is the index of the style added next, shared by the footnote
    // on every page.
    const int styleIndex = int(m_prepared.styles.size());
    m_prepared.styles << style;
    constexpr qreal pointsPerMm = 72.0 / 25.4;
    constexpr qreal height = 11;
    for (PreparedPage& page : m_prepared.pages) {
        const QSizeF size = page.sizePoints();
        const qreal left = page.margins.left() * pointsPerMm;
        const qreal right = page.margins.right() * pointsPerMm;
        const qreal bottom = page.margins.bottom() * pointsPerMm;
        // With a bottom margin of at least 13 points the text starts one point inside it;
        // otherwise it sits on the page edge. On an 842 point page, a 36 point margin gives 807
        // and a 10 point margin gives 831.
        const qreal top =
            bottom >= height + 2 ? size.height() - bottom + 1 : size.height() - height;
        PreparedItem item;
        item.kind = PreparedItem::Kind::Text;
        item.style = styleIndex;
        // At least 100 points wide, even when the side margins leave less.
        item.rect = QRectF(left, top, qMax<qreal>(size.width() - left - right, 100), height);
        item.lines = QStringList{m_footnote};
        page.items << item;
    }
}

bool ReportEngine::prepare()
{
    if (m_failed || !isLoaded()) {
        m_prepared.clear();
        return false;
    }
    ReportBuilder builder(*this, m_prepared);
    builder.run();
    if (!builder.error().isEmpty()) {
        // Nothing is printed from data the template does not match.
        m_prepared.clear();
        // m_failed stays unset, so prepare() can succeed later once matching data is bound.
        m_messenger.error(builder.error());
        return false;
    }
    stampFootnote();
    return true;
}

bool ReportEngine::preview()
{
    if (!prepare())
        return false;
    // Without a presenter the pages are still prepared and the result is true.
    if (m_presenter)
        m_presenter->present(*this);
    return true;
}

} // namespace markora::reports
