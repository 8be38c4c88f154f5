/*
 * Reads a report template from XML into pages, bands and objects, and offers lookups by name in
 * the result. TemplateReader hands the bytes to a Reader made for that one document; each
 * element's method takes the attributes first, then walks the children and leaves the stream at
 * the element's end, so the parent's loop can go on. Text lines, highlight conditions and group
 * conditions are compiled during reading, so their faults carry a line number. The first fault is
 * kept in m_error, stops the loops and makes run return nothing instead of a partial template.
 */
#include "reports/ReportTemplate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

namespace markora::reports {

// Names are compared without case and the first match in page, band and object order wins, so a
// duplicate name hides the later object. The pointer leads into the template's own lists and may
// go stale when these change.
ReportObject* ReportTemplate::find(const QString& name)
{
    for (TemplatePage& page : pages)
        for (Band& band : page.bands)
            for (ReportObject& o : band.objects)
                if (o.name.compare(name, Qt::CaseInsensitive) == 0)
                    return &o;
    return nullptr;
}

const ReportObject* ReportTemplate::find(const QString& name) const
{
    return const_cast<ReportTemplate*>(this)->find(name);
}

// Groups without a name are skipped, so an empty name finds nothing, although the name attribute
// is optional.
Band* ReportTemplate::findGroup(const QString& name)
{
    for (TemplatePage& page : pages)
        for (Band& band : page.bands)
            if (band.type == BandType::GroupHeader && !band.name.isEmpty() &&
                band.name.compare(name, Qt::CaseInsensitive) == 0)
                return &band;
    return nullptr;
}

QString ReportTemplate::fileName() const
{
    return QFileInfo(path).fileName();
}

// Rebuilds what is derived from lines and highlightCondition, so it can run again after either was
// changed. On failure the object is half done: with a fault in the third line, compiled holds the
// first two and the highlight is not yet touched.
bool compileTextObject(ReportObject& o, QString* error)
{
    o.compiled.clear();
    for (const QString& line : o.lines) {
        if (o.literalLines) {
            o.compiled.push_back(TextLine::literal(line));
            continue;
        }
        QString err;
        auto parsed = TextLine::parse(line, &err);
        if (!parsed) {
            if (error)
                *error = err;
            return false;
        }
        o.compiled.push_back(*parsed);
    }
    o.highlight.reset();
    if (!o.highlightCondition.trimmed().isEmpty()) {
        QString err;
        o.highlight = Expression::compile(o.highlightCondition, &err);
        if (!o.highlight) {
            if (error)
                *error = QStringLiteral("syarat sorotan \"%1\": %2").arg(o.highlightCondition, err);
            return false;
        }
    }
    return true;
}

namespace {

// Keys are in lower case because readBand lower-cases the attribute before the lookup:
// "MasterData" finds "masterdata". A key with a capital letter would not be matched.
const QHash<QString, BandType>& bandTypes()
{
    static const QHash<QString, BandType> t = {
        {QStringLiteral("reporttitle"), BandType::ReportTitle},
        {QStringLiteral("pageheader"), BandType::PageHeader},
        {QStringLiteral("columnheader"), BandType::ColumnHeader},
        {QStringLiteral("masterdata"), BandType::MasterData},
        {QStringLiteral("detailheader"), BandType::DetailHeader},
        {QStringLiteral("detaildata"), BandType::DetailData},
        {QStringLiteral("detailfooter"), BandType::DetailFooter},
        {QStringLiteral("masterfooter"), BandType::MasterFooter},
        {QStringLiteral("groupheader"), BandType::GroupHeader},
        {QStringLiteral("groupfooter"), BandType::GroupFooter},
        {QStringLiteral("pagefooter"), BandType::PageFooter},
        {QStringLiteral("summary"), BandType::Summary},
        {QStringLiteral("nodata"), BandType::NoData}};
    return t;
}

struct PaperName
{
    const char* name;
    QPageSize::PageSizeId id;
};

const PaperName papers[] = {{"A3", QPageSize::A3},         {"A4", QPageSize::A4},
                            {"A5", QPageSize::A5},         {"B5", QPageSize::B5},
                            {"Letter", QPageSize::Letter}, {"Legal", QPageSize::Legal},
                            {"DL", QPageSize::DLE},        {"C5", QPageSize::C5E},
                            {"C4", QPageSize::EnvelopeC4}, {"C6", QPageSize::EnvelopeC6}};

// The reader walks the document element by element; the first problem ends it.
class Reader
{
public:
    // The raw bytes are kept beside the stream reader so that xmlError can look again at the
    // faulty line. The template's directory is the base for its picture files.
    Reader(const QByteArray& xml, const QString& path)
        : m_source(xml), m_xml(xml), m_dir(QFileInfo(path).absolutePath())
    {
        m_t.path = path;
    }

    std::optional<ReportTemplate> run(QString* error)
    {
        // readNextStartElement also returns false on broken XML; hasError is then true, and the
        // parser's fault is reported below instead of a wrong root.
        if (!m_xml.readNextStartElement() || m_xml.name() != QLatin1String("report")) {
            if (!m_xml.hasError())
                fail(QStringLiteral("unsur akar mesti <report>"));
        } else
            readReport();
        // An XML fault ends the reading loops quietly, since readNextStartElement just returns
        // false, so it has to be picked up here.
        if (m_error.isEmpty() && m_xml.hasError())
            m_error = xmlError();
        if (!m_error.isEmpty()) {
            if (error)
                *error = m_error;
            return std::nullopt;
        }
        // A report element without children passes all checks above; thanks to this one a returned
        // template has at least one page.
        if (m_t.pages.isEmpty()) {
            if (error)
                *error = QStringLiteral("templat tiada <page>");
            return std::nullopt;
        }
        return m_t;
    }

private:
    bool failed() const { return !m_error.isEmpty(); }
    // Keeps the first message and drops later ones, so a helper may report a fault, still return a
    // value and let its caller run on to the next failed() test.
    void fail(const QString& what)
    {
        // A file that is not well-formed is reported as such: what was read before the fault
        // (a line cut at a bare &) must not be taken for a fault of its own.
        if (m_error.isEmpty() && !m_xml.hasError())
            m_error = QStringLiteral("baris %1: %2").arg(m_xml.lineNumber()).arg(what);
    }

    // The parser's fault in words the technician can act on, its own text as the detail.
    QString xmlError() const
    {
        const qint64 line = m_xml.lineNumber();
        QString what;
        // readText reads each line with ErrorOnUnexpectedElement, which raises this error when a
        // line holds a child element. The parser's other faults are told apart by looking at the
        // source text.
        if (m_xml.error() == QXmlStreamReader::UnexpectedElementError)
            what = QStringLiteral("<line> hanya boleh berisi teks");
        else if (hasBareAmpersand(line))
            what = QStringLiteral("tanda & mesti ditulis &amp;");
        else
            what = QStringLiteral("fail ini bukan XML yang sah");
        return QStringLiteral("baris %1: %2 (butiran: %3)")
            .arg(line)
            .arg(what, m_xml.errorString());
    }

    // An & on that line that does not begin an entity (&amp; &lt; &#38; ...).
    bool hasBareAmpersand(qint64 line) const
    {
        const QList<QByteArray> lines = m_source.split('\n');
        if (line < 1 || line > lines.size())
            return false;
        static const QRegularExpression entity(
            QStringLiteral("^&(#[0-9]+|#x[0-9a-fA-F]+|[A-Za-z_:][-A-Za-z0-9._:]*);"));
        const QString text = QString::fromUtf8(lines.at(line - 1));
        // Each & is tested from its own position on: in "A &amp; B & C" the first begins an
        // entity, the second is followed by a space and returns true.
        for (qsizetype i = text.indexOf(QLatin1Char('&')); i >= 0;
             i = text.indexOf(QLatin1Char('&'), i + 1))
            if (!entity.match(text.mid(i)).hasMatch())
                return true;
        return false;
    }

    // Every attribute must be one the element knows: a misspelt attribute is reported.
    bool checkAttributes(const QSet<QString>& known)
    {
        // These are the attributes of the element the stream stands on, so the check has to run
        // before moving to a child. An empty set allows no attribute at all.
        for (const QXmlStreamAttribute& a : m_xml.attributes()) {
            if (!known.contains(a.name().toString())) {
                fail(QStringLiteral("atribut tidak dikenali \"%1\" pada <%2>")
                         .arg(a.name().toString(), m_xml.name().toString()));
                return false;
            }
        }
        return true;
    }

    // The fallback stands in for a missing attribute, not for an empty one: paper="" yields an
    // empty string, which readPage then refuses as unknown.
    QString attr(const char* name, const QString& fallback = QString()) const
    {
        const auto a = m_xml.attributes();
        return a.hasAttribute(QLatin1String(name)) ? a.value(QLatin1String(name)).toString()
                                                   : fallback;
    }
    bool has(const char* name) const
    {
        return m_xml.attributes().hasAttribute(QLatin1String(name));
    }

    // Numbers take a decimal point whatever the system's locale: "12.5" is read, "12,5" is a
    // fault. A negative number is refused with the same message yet still returned, so a result
    // counts only while failed() is false.
    qreal number(const char* name, qreal fallback)
    {
        if (!has(name))
            return fallback;
        bool ok = false;
        const qreal v = attr(name).trimmed().toDouble(&ok);
        if (!ok || v < 0)
            fail(QStringLiteral("nilai %1=\"%2\" bukan nombor")
                     .arg(QLatin1String(name), attr(name)));
        return ok ? v : fallback;
    }

    bool boolean(const char* name, bool fallback)
    {
        if (!has(name))
            return fallback;
        const QString v = attr(name).trimmed().toLower();
        if (v == QLatin1String("true") || v == QLatin1String("yes") || v == QLatin1String("1"))
            return true;
        if (v == QLatin1String("false") || v == QLatin1String("no") || v == QLatin1String("0"))
            return false;
        fail(QStringLiteral("nilai %1=\"%2\" mesti true atau false")
                 .arg(QLatin1String(name), attr(name)));
        return fallback;
    }

    // A missing attribute gives the fallback, an empty value or "none" gives an invalid QColor for
    // no colour, and an unknown name is a fault. The word none must be in lower case; "None" goes
    // on to QColor and is refused.
    QColor color(const char* name, const QColor& fallback)
    {
        if (!has(name))
            return fallback;
        const QString v = attr(name).trimmed();
        if (v.isEmpty() || v == QLatin1String("none"))
            return QColor();
        const QColor c = QColor::fromString(v);
        if (!c.isValid())
            fail(QStringLiteral("warna tidak sah %1=\"%2\"").arg(QLatin1String(name), v));
        return c;
    }

    // The spec passed in holds the inherited values, and a missing attribute keeps them. The chain
    // runs from report to text to highlight: with size 9 on the report and bold on a text, a
    // highlight that names just a color comes out in size 9, bold and in that colour.
    void readFont(FontSpec& f)
    {
        f.family = attr("font", f.family);
        f.size = number("size", f.size);
        f.bold = boolean("bold", f.bold);
        f.italic = boolean("italic", f.italic);
        f.underline = boolean("underline", f.underline);
        const QColor c = color("color", f.color);
        // Letters need a colour, so "none" keeps the inherited one.
        f.color = c.isValid() ? c : f.color;
        if (f.size <= 0)
            fail(QStringLiteral("saiz fon mesti lebih daripada 0"));
    }

    void readReport()
    {
        // Of the font attributes just font and size are allowed here, so the bold, italic,
        // underline and color of m_defaultFont stay at FontSpec's own defaults.
        if (!checkAttributes({QStringLiteral("version"), QStringLiteral("title"),
                              QStringLiteral("font"), QStringLiteral("size")}))
            return;
        if (has("version") && attr("version") != QLatin1String("1")) {
            fail(QStringLiteral("versi templat tidak disokong \"%1\"").arg(attr("version")));
            return;
        }
        m_t.title = attr("title");
        // Has to come before the pages, because each text and chart copies m_defaultFont when it
        // is read.
        readFont(m_defaultFont);
        // A child's method must stop at its own end element, or this loop would take the rest of
        // that child's content for children of the report.
        while (!failed() && m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("page"))
                readPage();
            else
                fail(QStringLiteral("unsur tidak dikenali <%1> dalam <report>")
                         .arg(m_xml.name().toString()));
        }
    }

    void readPage()
    {
        if (!checkAttributes({QStringLiteral("paper"), QStringLiteral("width"),
                              QStringLiteral("height"), QStringLiteral("orientation"),
                              QStringLiteral("left"), QStringLiteral("top"),
                              QStringLiteral("right"), QStringLiteral("bottom")}))
            return;
        TemplatePage page;
        // Either attribute selects a custom size, and paper is then ignored. width="100" alone
        // leaves the height at 0 and is refused.
        if (has("width") || has("height")) {
            const qreal w = number("width", 0), h = number("height", 0);
            if (w <= 0 || h <= 0) {
                fail(QStringLiteral("<page> memerlukan width dan height bersama"));
                return;
            }
            // ExactMatch keeps a size near a standard one as given: 209 by 296 mm is not turned
            // into A4, as a fuzzy match could do.
            page.pageSize =
                QPageSize(QSizeF(w, h), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
        } else {
            const QString paper = attr("paper", QStringLiteral("A4"));
            bool found = false;
            for (const PaperName& p : papers)
                if (paper.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0) {
                    page.pageSize = QPageSize(p.id);
                    found = true;
                }
            if (!found) {
                fail(QStringLiteral("saiz kertas tidak dikenali \"%1\"").arg(paper));
                return;
            }
        }
        const QString orient = attr("orientation", QStringLiteral("portrait")).toLower();
        if (orient == QLatin1String("landscape"))
            page.orientation = QPageLayout::Landscape;
        else if (orient != QLatin1String("portrait")) {
            fail(QStringLiteral("orientation mesti portrait atau landscape"));
            return;
        }
        page.margins = QMarginsF(number("left", 10), number("top", 10), number("right", 10),
                                 number("bottom", 10));
        while (!failed() && m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("band"))
                readBand(page);
            else
                fail(QStringLiteral("unsur tidak dikenali <%1> dalam <page>")
                         .arg(m_xml.name().toString()));
        }
        // The bands were read into the local page, so it is added once they are complete. After a
        // fault it is added too, but run then returns nothing.
        m_t.pages.push_back(page);
    }

    void readBand(TemplatePage& page)
    {
        if (!checkAttributes({QStringLiteral("type"), QStringLiteral("height"),
                              QStringLiteral("dataset"), QStringLiteral("startNewPage"),
                              QStringLiteral("keepTogether"), QStringLiteral("printOnFirstPage"),
                              QStringLiteral("columns"), QStringLiteral("columnWidth"),
                              QStringLiteral("columnGap"), QStringLiteral("condition"),
                              QStringLiteral("name"), QStringLiteral("repeatOnNewPage"),
                              QStringLiteral("restartLineNumbers")}))
            return;
        Band band;
        const QString type = attr("type");
        // A band without a type looks up an empty string, which is not in the table, and is
        // refused here.
        const auto it = bandTypes().constFind(type.toLower());
        if (it == bandTypes().constEnd()) {
            fail(QStringLiteral("jenis jalur tidak dikenali \"%1\"").arg(type));
            return;
        }
        band.type = *it;
        band.height = number("height", 0);
        band.startNewPage = boolean("startNewPage", false);
        band.keepTogether = boolean("keepTogether", false);
        // This tests the value, not the presence: keepTogether="false" passes on any band.
        if (band.keepTogether && band.type != BandType::MasterData) {
            fail(QStringLiteral("hanya masterData mempunyai keepTogether"));
            return;
        }
        band.printOnFirstPage = boolean("printOnFirstPage", true);
        // The cast drops a fraction, so 2.7 gives 2, and the next test raises 0 to 1.
        band.columns = int(number("columns", 1));
        if (band.columns < 1)
            band.columns = 1;
        band.columnWidth = number("columnWidth", 0);
        band.columnGap = number("columnGap", 0);
        // A data band without a dataset takes the link that goes with its type. The value is
        // compared without case but stored as written, so code that uses band.dataset must ignore
        // case too.
        if (band.type == BandType::MasterData || band.type == BandType::DetailData) {
            const QString fallback = band.type == BandType::MasterData ? MasterLink : DetailLink;
            band.dataset = attr("dataset", fallback);
            if (band.dataset.compare(MasterLink, Qt::CaseInsensitive) != 0 &&
                band.dataset.compare(DetailLink, Qt::CaseInsensitive) != 0) {
                fail(QStringLiteral("dataset mesti %1 atau %2").arg(MasterLink, DetailLink));
                return;
            }
        } else if (has("dataset")) {
            fail(QStringLiteral("hanya jalur data mempunyai dataset"));
            return;
        }
        if (band.type == BandType::GroupHeader) {
            band.condition = attr("condition");
            QString err;
            // A condition that does not compile ends the reading, so each group header in a
            // finished template has a compiled condition.
            band.compiledCondition = Expression::compile(band.condition, &err);
            if (!band.compiledCondition) {
                fail(QStringLiteral("syarat kumpulan \"%1\": %2").arg(band.condition, err));
                return;
            }
            band.name = attr("name");
            band.repeatOnNewPage = boolean("repeatOnNewPage", false);
            band.restartLineNumbers = boolean("restartLineNumbers", false);
        } else {
            // Here presence alone is a fault, even with the default value: repeatOnNewPage="false"
            // on a pageHeader is refused.
            for (const char* only : {"condition", "name", "repeatOnNewPage", "restartLineNumbers"})
                if (has(only)) {
                    fail(QStringLiteral("hanya groupHeader mempunyai %1").arg(QLatin1String(only)));
                    return;
                }
        }
        while (!failed() && m_xml.readNextStartElement()) {
            // A view into the stream's current element, valid until the stream moves on; once a
            // child's method has run, n must not be read again.
            const auto n = m_xml.name();
            if (n == QLatin1String("text"))
                readText(band);
            else if (n == QLatin1String("picture"))
                readPicture(band);
            else if (n == QLatin1String("rule"))
                readShape(band, ReportObject::Kind::Line);
            else if (n == QLatin1String("rect"))
                readShape(band, ReportObject::Kind::Rect);
            else if (n == QLatin1String("chart"))
                readChart(band);
            else
                fail(QStringLiteral("unsur tidak dikenali <%1> dalam <band>").arg(n.toString()));
        }
        page.bands.push_back(band);
    }

    // Missing values count as 0 and number refuses negative ones, so a finished template has no
    // negative position or size. readChart alone also demands a size above 0.
    void readGeometry(ReportObject& o)
    {
        o.name = attr("name");
        o.rect = QRectF(number("x", 0), number("y", 0), number("width", 0), number("height", 0));
    }

    // Has to list what readFont reads: an attribute added there but not here would be refused by
    // checkAttributes before readFont sees it.
    static QSet<QString> fontAttributes()
    {
        return {QStringLiteral("font"),   QStringLiteral("size"),      QStringLiteral("bold"),
                QStringLiteral("italic"), QStringLiteral("underline"), QStringLiteral("color")};
    }

    void readText(Band& band)
    {
        QSet<QString> known = fontAttributes();
        known +=
            {QStringLiteral("name"),       QStringLiteral("x"),          QStringLiteral("y"),
             QStringLiteral("width"),      QStringLiteral("height"),     QStringLiteral("fill"),
             QStringLiteral("align"),      QStringLiteral("valign"),     QStringLiteral("frame"),
             QStringLiteral("frameWidth"), QStringLiteral("frameColor"), QStringLiteral("wrap"),
             QStringLiteral("stretch"),    QStringLiteral("padding"),    QStringLiteral("format")};
        known += QStringLiteral("shrink");
        if (!checkAttributes(known))
            return;
        ReportObject o;
        o.kind = ReportObject::Kind::Text;
        readGeometry(o);
        o.font = m_defaultFont;
        readFont(o.font);
        o.fill = color("fill", QColor());
        Qt::Alignment h = Qt::AlignLeft, v = Qt::AlignTop;
        const QString align = attr("align", QStringLiteral("left")).toLower();
        if (align == QLatin1String("center"))
            h = Qt::AlignHCenter;
        else if (align == QLatin1String("right"))
            h = Qt::AlignRight;
        else if (align != QLatin1String("left"))
            fail(QStringLiteral("align mesti left, center atau right"));
        const QString valign = attr("valign", QStringLiteral("top")).toLower();
        if (valign == QLatin1String("middle") || valign == QLatin1String("center"))
            v = Qt::AlignVCenter;
        else if (valign == QLatin1String("bottom"))
            v = Qt::AlignBottom;
        else if (valign != QLatin1String("top"))
            fail(QStringLiteral("valign mesti top, middle atau bottom"));
        o.align = h | v;
        o.frame = frameSides(attr("frame"));
        o.frameWidth = number("frameWidth", o.frameWidth);
        // A frame colour of "none" falls back to the default, unlike fill, where the invalid
        // colour is kept. A frame is left out through the frame attribute instead.
        const QColor fc = color("frameColor", o.frameColor);
        o.frameColor = fc.isValid() ? fc : o.frameColor;
        o.wrap = boolean("wrap", false);
        o.stretch = boolean("stretch", false);
        o.shrink = boolean("shrink", false);
        o.padding = number("padding", o.padding);
        o.displayFormat = attr("format");
        o.highlightFont = o.font;
        // The text's own attributes must all be read before this loop, since attributes() belongs
        // to the child once the stream has moved.
        while (!failed() && m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("line")) {
                if (!checkAttributes({}))
                    return;
                o.lines << m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
            } else if (m_xml.name() == QLatin1String("highlight")) {
                QSet<QString> hk = fontAttributes();
                hk += {QStringLiteral("condition"), QStringLiteral("fill")};
                if (!checkAttributes(hk))
                    return;
                // Each highlight field is assigned anew, so with two highlight elements the last
                // one counts.
                o.highlightCondition = attr("condition");
                o.highlightFont = o.font;
                readFont(o.highlightFont);
                o.highlightFill = color("fill", QColor());
                // Moves to the end of the highlight. Without it the loop would meet that end
                // element next, take it for the end of the text and miss the lines that follow.
                m_xml.skipCurrentElement();
            } else
                fail(QStringLiteral("unsur tidak dikenali <%1> dalam <text>")
                         .arg(m_xml.name().toString()));
        }
        if (failed())
            return;
        QString err;
        // After an XML fault failed() is still false, so a line cut short may be compiled here;
        // fail then drops the complaint and run reports the XML fault.
        if (!compileTextObject(o, &err)) {
            // The stream stands at the end of the text element by now, so the line number points
            // there, and the name helps to find the object.
            fail(QStringLiteral("objek \"%1\": %2").arg(o.name, err));
            return;
        }
        band.objects.push_back(o);
    }

    quint8 frameSides(const QString& text)
    {
        // Sides are flags joined with or, so repeats do no harm: "left, top left" gives FrameLeft
        // and FrameTop. An empty text gives 0. The word none adds nothing but cancels nothing
        // either: "none left" still draws the left side.
        quint8 sides = 0;
        const QStringList parts =
            text.toLower().split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
        for (const QString& p : parts) {
            if (p == QLatin1String("all"))
                sides |= FrameAll;
            else if (p == QLatin1String("none"))
                ;
            else if (p == QLatin1String("left"))
                sides |= FrameLeft;
            else if (p == QLatin1String("top"))
                sides |= FrameTop;
            else if (p == QLatin1String("right"))
                sides |= FrameRight;
            else if (p == QLatin1String("bottom"))
                sides |= FrameBottom;
            else
                fail(QStringLiteral("sisi bingkai tidak dikenali \"%1\"").arg(p));
        }
        return sides;
    }

    void readPicture(Band& band)
    {
        if (!checkAttributes({QStringLiteral("name"), QStringLiteral("x"), QStringLiteral("y"),
                              QStringLiteral("width"), QStringLiteral("height"),
                              QStringLiteral("file"), QStringLiteral("keepAspect"),
                              QStringLiteral("center"), QStringLiteral("frame"),
                              QStringLiteral("frameWidth"), QStringLiteral("frameColor")}))
            return;
        ReportObject o;
        o.kind = ReportObject::Kind::Picture;
        readGeometry(o);
        o.keepAspect = boolean("keepAspect", true);
        o.center = boolean("center", true);
        o.frame = frameSides(attr("frame"));
        o.frameWidth = number("frameWidth", o.frameWidth);
        const QColor fc = color("frameColor", o.frameColor);
        o.frameColor = fc.isValid() ? fc : o.frameColor;
        // The name is taken relative to the template's directory; an absolute path is used as it
        // is.
        const QString file = attr("file");
        if (!file.isEmpty()) {
            // A picture the template names but that is not there prints as an empty frame.
            const QString full = QDir(m_dir).absoluteFilePath(file);
            o.image.load(full);
        }
        // Nothing inside a picture element is read; child elements are passed over without a
        // fault.
        m_xml.skipCurrentElement();
        band.objects.push_back(o);
    }

    void readShape(Band& band, ReportObject::Kind kind)
    {
        if (!checkAttributes({QStringLiteral("name"), QStringLiteral("x"), QStringLiteral("y"),
                              QStringLiteral("width"), QStringLiteral("height"),
                              QStringLiteral("lineWidth"), QStringLiteral("color"),
                              QStringLiteral("fill"), QStringLiteral("stretch")}))
            return;
        ReportObject o;
        o.kind = kind;
        readGeometry(o);
        o.lineWidth = number("lineWidth", o.lineWidth);
        o.lineColor = color("color", o.lineColor);
        o.fill = color("fill", QColor());
        o.stretch = boolean("stretch", false);
        // fill is in the list shared with rect, so checkAttributes lets it through and a rule has
        // to refuse it here.
        if (kind == ReportObject::Kind::Line && has("fill"))
            fail(QStringLiteral("<rule> tidak mempunyai fill"));
        m_xml.skipCurrentElement();
        band.objects.push_back(o);
    }

    // A list in one attribute, separated by commas, each entry trimmed.
    QStringList list(const char* name) const
    {
        QStringList out = attr(name).split(QLatin1Char(','));
        for (QString& s : out)
            s = s.trimmed();
        // Splitting an empty string gives one empty entry, so a missing attribute has to be turned
        // into an empty list here. "a, ,b" keeps its blank middle entry for the caller to judge.
        if (out.size() == 1 && out.at(0).isEmpty())
            out.clear();
        return out;
    }

    // A chart summarises its dataset, so it sits in a band that prints once.
    void readChart(Band& band)
    {
        QSet<QString> known = fontAttributes();
        known += {QStringLiteral("name"),       QStringLiteral("x"),
                  QStringLiteral("y"),          QStringLiteral("width"),
                  QStringLiteral("height"),     QStringLiteral("type"),
                  QStringLiteral("dataset"),    QStringLiteral("category"),
                  QStringLiteral("series"),     QStringLiteral("labels"),
                  QStringLiteral("colors"),     QStringLiteral("title"),
                  QStringLiteral("valueTitle"), QStringLiteral("categoryTitle"),
                  QStringLiteral("legend"),     QStringLiteral("values")};
        if (!checkAttributes(known))
            return;
        if (band.type != BandType::ReportTitle && band.type != BandType::MasterFooter &&
            band.type != BandType::Summary) {
            fail(QStringLiteral("<chart> hanya boleh dalam jalur reportTitle, masterFooter atau "
                                "summary, bukan %1")
                     .arg(bandTypeName(band.type)));
            return;
        }
        ReportObject o;
        o.kind = ReportObject::Kind::Chart;
        readGeometry(o);
        if (o.rect.width() <= 0 || o.rect.height() <= 0) {
            fail(QStringLiteral("<chart> memerlukan width dan height"));
            return;
        }
        o.font = m_defaultFont;
        readFont(o.font);
        ChartSettings& c = o.chart;
        // Taken while the stream still stands on the chart's start, before skipCurrentElement
        // moves it on.
        c.line = int(m_xml.lineNumber());
        const QString type = attr("type", QStringLiteral("bar")).trimmed();
        if (type.compare(QLatin1String("bar"), Qt::CaseInsensitive) == 0)
            c.type = ChartType::Bar;
        else if (type.compare(QLatin1String("stackedBar"), Qt::CaseInsensitive) == 0)
            c.type = ChartType::StackedBar;
        else {
            fail(QStringLiteral("jenis carta tidak dikenali \"%1\" (bar atau stackedBar)")
                     .arg(type));
            return;
        }
        c.dataset = attr("dataset", MasterLink).trimmed();
        if (c.dataset.compare(MasterLink, Qt::CaseInsensitive) != 0 &&
            c.dataset.compare(DetailLink, Qt::CaseInsensitive) != 0) {
            fail(QStringLiteral("dataset mesti %1 atau %2").arg(MasterLink, DetailLink));
            return;
        }
        c.category = attr("category").trimmed();
        // Checked for being there, not against the dataset's fields, which the reader does not
        // know.
        if (c.category.isEmpty()) {
            fail(QStringLiteral("<chart> memerlukan category"));
            return;
        }
        const QString series = attr("series", QStringLiteral("*")).trimmed();
        // A missing attribute means all series, and the star has to stand alone: "jumlah,*" is
        // refused below, as are an empty value and a blank entry such as "a,,b".
        if (series == QLatin1String("*")) {
            c.allSeries = true;
        } else {
            c.series = list("series");
            if (c.series.isEmpty() || c.series.contains(QString()) ||
                c.series.contains(QStringLiteral("*"))) {
                fail(QStringLiteral("series mesti \"*\" atau nama medan dipisahkan koma"));
                return;
            }
        }
        // Labels are taken as they come: a blank entry is allowed, and their number is not
        // compared with that of the series.
        c.labels = list("labels");
        // One bad entry refuses the whole list; a blank one, as in "red,,blue", counts as bad, and
        // so does "none".
        for (const QString& name : list("colors")) {
            const QColor col = QColor::fromString(name);
            if (!col.isValid()) {
                fail(QStringLiteral("warna tidak sah colors=\"%1\"").arg(attr("colors")));
                return;
            }
            c.colors.push_back(col);
        }
        c.title = attr("title");
        c.valueTitle = attr("valueTitle");
        c.categoryTitle = attr("categoryTitle");
        c.legend = boolean("legend", true);
        c.values = boolean("values", false);
        m_xml.skipCurrentElement();
        if (!failed())
            band.objects.push_back(o);
    }

    QByteArray m_source;
    QXmlStreamReader m_xml;
    QString m_dir;
    ReportTemplate m_t;
    FontSpec m_defaultFont;
    // Empty means no fault so far; failed() tests just that, so a message without text would go
    // unnoticed.
    QString m_error;
};

} // namespace

// The path is not opened here: it is stored in the template and gives the directory in which its
// pictures are looked up.
std::optional<ReportTemplate> TemplateReader::read(const QByteArray& xml, const QString& path,
                                                   QString* error)
{
    Reader r(xml, path);
    return r.run(error);
}

std::optional<ReportTemplate> TemplateReader::readFile(const QString& path, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return std::nullopt;
    }
    return read(f.readAll(), path, error);
}

QString bandTypeName(BandType type)
{
    // Searches from value to key, which is unambiguous because each type stands in the table once.
    // The name comes out in lower case, "masterdata" for MasterData, and the chart's message shows
    // it that way.
    for (auto it = bandTypes().constBegin(); it != bandTypes().constEnd(); ++it)
        if (it.value() == type)
            return it.key();
    return QString();
}

} // namespace markora::reports
