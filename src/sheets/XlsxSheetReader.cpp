// Excel workbooks (.xlsx): the package's relationships lead to the workbook, the workbook and
// its relationships give the sheets in order and the shared strings, and the chosen sheet's
// cells are placed by their references. Every part is inflated by counting the bytes that
// actually come out, against one budget for the whole read; no part may carry a DTD.

#include "sheets/SheetParts.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <cmath>

#include <unzip.h>

namespace markora::sheets::detail {

namespace {

class ZipPackage
{
public:
    enum class Status
    {
        Ok,
        Missing,
        TooLarge,
        Broken
    };

    ZipPackage(const QString& path, qint64 budget)
        : m_zip(unzOpen(QFile::encodeName(path).constData())), m_budget(budget)
    {
    }
    ~ZipPackage()
    {
        if (m_zip)
            unzClose(m_zip);
    }
    ZipPackage(const ZipPackage&) = delete;
    ZipPackage& operator=(const ZipPackage&) = delete;

    bool isOpen() const { return m_zip != nullptr; }

    // The inflated part (names compared without regard to case, as the package format
    // says). The bytes count against the budget as they come out of the inflater, whatever
    // size the entry's header claims.
    Status read(const QString& part, QByteArray* out)
    {
        out->clear();
        if (unzLocateFile(m_zip, part.toUtf8().constData(), 2) != UNZ_OK)
            return Status::Missing;
        if (unzOpenCurrentFile(m_zip) != UNZ_OK)
            return Status::Broken;
        char buffer[65536];
        for (;;) {
            const int n = unzReadCurrentFile(m_zip, buffer, sizeof buffer);
            if (n < 0) {
                unzCloseCurrentFile(m_zip);
                out->clear();
                return Status::Broken;
            }
            if (n == 0)
                break;
            m_used += n;
            if (m_used > m_budget) {
                unzCloseCurrentFile(m_zip);
                out->clear();
                return Status::TooLarge;
            }
            out->append(buffer, n);
        }
        if (unzCloseCurrentFile(m_zip) != UNZ_OK) { // a CRC that does not match
            out->clear();
            return Status::Broken;
        }
        return Status::Ok;
    }

private:
    unzFile m_zip = nullptr;
    qint64 m_budget = 0;
    qint64 m_used = 0;
};

// Reads up to the root element. A DTD (the only place entities are declared) is refused.
std::optional<Failure> enterRoot(QXmlStreamReader& xml, const QString& part)
{
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::DTD)
            return dtdRefused();
        if (token == QXmlStreamReader::StartElement)
            return std::nullopt;
    }
    return corruptPart(part);
}

// The part a relationship's target names, from the part that holds the relationship.
QString resolvePart(const QString& source, const QString& target)
{
    if (target.startsWith(u'/'))
        return QDir::cleanPath(target.mid(1));
    const qsizetype slash = source.lastIndexOf(u'/');
    return QDir::cleanPath(slash < 0 ? target : source.left(slash + 1) + target);
}

// "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels"; "" (the package) -> "_rels/.rels".
QString relationshipsPart(const QString& source)
{
    const qsizetype slash = source.lastIndexOf(u'/');
    return source.left(slash + 1) + QStringLiteral("_rels/") + source.mid(slash + 1) +
           QStringLiteral(".rels");
}

struct Relationship
{
    QString type;
    QString part;
};

using Relationships = QHash<QString, Relationship>;

std::optional<Failure> parseRelationships(const QByteArray& data, const QString& relsPart,
                                          const QString& source, Relationships* rels)
{
    QXmlStreamReader xml(data);
    if (auto failure = enterRoot(xml, relsPart))
        return failure;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"Relationship") {
            const QXmlStreamAttributes a = xml.attributes();
            if (a.value(QLatin1String("TargetMode")) != u"External")
                rels->insert(a.value(QLatin1String("Id")).toString(),
                             {a.value(QLatin1String("Type")).toString(),
                              resolvePart(source, a.value(QLatin1String("Target")).toString())});
        }
        xml.skipCurrentElement();
    }
    if (xml.hasError())
        return corruptPart(relsPart);
    return std::nullopt;
}

bool typeIs(const QString& type, QStringView last)
{
    return type.endsWith(u'/' + last.toString());
}

// The text of a string item (<si> of the shared strings, <is> of an inline string): plain
// <t>, or the <t> of each rich-text run; phonetic runs are left out.
QString readStringItem(QXmlStreamReader& xml)
{
    QString text;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"t") {
            text += xml.readElementText();
        } else if (xml.name() == u"r") {
            while (xml.readNextStartElement()) {
                if (xml.name() == u"t")
                    text += xml.readElementText();
                else
                    xml.skipCurrentElement();
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    return text;
}

std::optional<Failure> parseSharedStrings(const QByteArray& data, const QString& part,
                                          const SheetLimits& limits, QStringList* strings)
{
    QXmlStreamReader xml(data);
    if (auto failure = enterRoot(xml, part))
        return failure;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"si") {
            // Each text takes a cell of the budget.
            if (strings->size() >= limits.maxCells)
                return tooManyCells(limits);
            strings->append(readStringItem(xml));
        } else {
            xml.skipCurrentElement();
        }
    }
    if (xml.hasError())
        return corruptPart(part);
    return std::nullopt;
}

// Row and column numbers past any limit are held at this, never wrapped: the cell is refused
// by the limit, and counting on from it cannot overflow.
constexpr qint64 referenceCap = qint64(1) << 40;

// "C5" -> row 4, column 2.
bool parseCellReference(QStringView ref, qint64* row, qint64* column)
{
    qsizetype i = 0;
    qint64 col = 0;
    for (; i < ref.size() && ref[i] >= u'A' && ref[i] <= u'Z'; ++i)
        col = std::min(referenceCap, col * 26 + (ref[i].unicode() - u'A' + 1));
    if (i == 0 || i == ref.size())
        return false;
    qint64 r = 0;
    for (; i < ref.size(); ++i) {
        if (ref[i] < u'0' || ref[i] > u'9')
            return false;
        r = std::min(referenceCap, r * 10 + (ref[i].unicode() - u'0'));
    }
    if (r == 0)
        return false;
    *row = r - 1;
    *column = col - 1;
    return true;
}

QString numberCellText(const QString& value)
{
    bool ok = false;
    const double number = value.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return value;
    return numberText(number);
}

class SheetDataReader
{
public:
    SheetDataReader(const QString& part, const QStringList& shared, const SheetLimits& limits)
        : m_part(part), m_shared(shared), m_grid(limits, shared.size())
    {
    }

    std::optional<Failure> read(const QByteArray& data)
    {
        QXmlStreamReader xml(data);
        if (auto failure = enterRoot(xml, m_part))
            return failure;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == u"row") {
                if (!startRow(xml))
                    return corruptPart(m_part);
            } else if (xml.name() == u"c") {
                if (auto failure = readCell(xml))
                    return failure;
            }
        }
        if (xml.hasError())
            return corruptPart(m_part);
        return std::nullopt;
    }

    QList<QStringList> takeRows() { return m_grid.takeRows(); }

private:
    bool startRow(QXmlStreamReader& xml)
    {
        const QXmlStreamAttributes attributes = xml.attributes();
        const QStringView r = attributes.value(QLatin1String("r"));
        if (r.isEmpty()) {
            m_row = m_nextRow;
        } else {
            bool ok = false;
            const qint64 number = r.toLongLong(&ok);
            if (!ok || number < 1)
                return false;
            m_row = std::min(number, referenceCap) - 1;
        }
        m_nextRow = m_row + 1;
        m_nextColumn = 0;
        return true;
    }

    std::optional<Failure> readCell(QXmlStreamReader& xml)
    {
        const QXmlStreamAttributes attributes = xml.attributes();
        const QString type = attributes.value(QLatin1String("t")).toString();
        qint64 row = std::max<qint64>(m_row, 0);
        qint64 column = m_nextColumn;
        const QStringView ref = attributes.value(QLatin1String("r"));
        if (!ref.isEmpty() && !parseCellReference(ref, &row, &column))
            return corruptPart(m_part);
        m_nextColumn = column + 1;

        QString value;
        QString inlineText;
        bool hasValue = false;
        bool hasInline = false;
        while (xml.readNextStartElement()) {
            if (xml.name() == u"v") {
                value = xml.readElementText();
                hasValue = true;
            } else if (xml.name() == u"is") {
                inlineText = readStringItem(xml);
                hasInline = true;
            } else {
                xml.skipCurrentElement(); // the formula, extensions
            }
        }
        if (xml.hasError())
            return corruptPart(m_part);

        QString text;
        if (type == u"inlineStr") {
            text = hasInline ? inlineText : value;
        } else if (!hasValue) {
            return std::nullopt; // a formatted cell without a value
        } else if (type == u"s") {
            bool ok = false;
            const qint64 index = value.trimmed().toLongLong(&ok);
            if (!ok)
                return corruptPart(m_part);
            if (index < 0 || index >= m_shared.size())
                return missingSharedText(int(std::min<qint64>(row, INT_MAX)),
                                         int(std::min<qint64>(column, INT_MAX)), index);
            text = m_shared[index];
        } else if (type == u"b") {
            text = value == u"1"   ? QStringLiteral("TRUE")
                   : value == u"0" ? QStringLiteral("FALSE")
                                   : value;
        } else if (type.isEmpty() || type == u"n") {
            text = numberCellText(value);
        } else {
            text = value; // "str" (a formula's text), "e" (an error such as #DIV/0!), "d"
        }
        Failure failure;
        if (!m_grid.put(row, column, text, &failure))
            return failure;
        return std::nullopt;
    }

    QString m_part;
    const QStringList& m_shared;
    SheetGrid m_grid;
    qint64 m_row = -1;
    qint64 m_nextRow = 0;
    qint64 m_nextColumn = 0;
};

} // namespace

std::optional<Failure> readXlsx(const QString& path, const SheetReadOptions& options, Sheet* sheet)
{
    const SheetLimits& limits = options.limits;
    ZipPackage zip(path, limits.maxUnpackedBytes);
    if (!zip.isOpen())
        return notXlsx();

    // Reads a part into data; a missing part is refused with whenMissing.
    QByteArray data;
    auto load = [&](const QString& part, const Failure& whenMissing) -> std::optional<Failure> {
        switch (zip.read(part, &data)) {
        case ZipPackage::Status::Ok:
            return std::nullopt;
        case ZipPackage::Status::Missing:
            return whenMissing;
        case ZipPackage::Status::TooLarge:
            return unpackedTooLarge(limits);
        case ZipPackage::Status::Broken:
            return corruptPart(part);
        }
        return corruptPart(part);
    };

    // The package's relationships name the workbook.
    QString workbookPart = QStringLiteral("xl/workbook.xml");
    const QString packageRels = relationshipsPart(QString());
    const ZipPackage::Status packageStatus = zip.read(packageRels, &data);
    if (packageStatus == ZipPackage::Status::TooLarge)
        return unpackedTooLarge(limits);
    if (packageStatus == ZipPackage::Status::Broken)
        return corruptPart(packageRels);
    if (packageStatus == ZipPackage::Status::Ok) {
        Relationships rels;
        if (auto failure = parseRelationships(data, packageRels, QString(), &rels))
            return failure;
        for (const Relationship& rel : std::as_const(rels))
            if (typeIs(rel.type, u"officeDocument"))
                workbookPart = rel.part;
    }

    // The workbook: its sheets in order.
    if (auto failure = load(workbookPart, notXlsx()))
        return failure;
    QStringList names;
    QStringList sheetIds;
    {
        QXmlStreamReader xml(data);
        if (auto failure = enterRoot(xml, workbookPart))
            return failure;
        if (xml.name() != u"workbook")
            return notXlsx();
        while (xml.readNextStartElement()) {
            if (xml.name() != u"sheets") {
                xml.skipCurrentElement();
                continue;
            }
            while (xml.readNextStartElement()) {
                if (xml.name() == u"sheet") {
                    QString id;
                    for (const QXmlStreamAttribute& a : xml.attributes())
                        if (a.name() == u"id" && !a.namespaceUri().isEmpty())
                            id = a.value().toString();
                    names.append(xml.attributes().value(QLatin1String("name")).toString());
                    sheetIds.append(id);
                }
                xml.skipCurrentElement();
            }
        }
        if (xml.hasError())
            return corruptPart(workbookPart);
    }
    int index = 0;
    if (auto failure = chooseSheet(names, options, &index))
        return failure;

    // The workbook's relationships: the chosen sheet's part and the shared strings.
    const QString workbookRels = relationshipsPart(workbookPart);
    if (auto failure = load(workbookRels, corruptPart(workbookRels)))
        return failure;
    Relationships rels;
    if (auto failure = parseRelationships(data, workbookRels, workbookPart, &rels))
        return failure;
    const auto sheetRel = rels.constFind(sheetIds[index]);
    if (sheetRel == rels.constEnd())
        return corruptPart(workbookRels);
    QStringList shared;
    for (const Relationship& rel : std::as_const(rels)) {
        if (!typeIs(rel.type, u"sharedStrings"))
            continue;
        if (auto failure = load(rel.part, corruptPart(rel.part)))
            return failure;
        if (auto failure = parseSharedStrings(data, rel.part, limits, &shared))
            return failure;
    }

    const QString sheetPart = sheetRel->part;
    if (auto failure = load(sheetPart, corruptPart(sheetPart)))
        return failure;
    SheetDataReader reader(sheetPart, shared, limits);
    if (auto failure = reader.read(data))
        return failure;

    sheet->format = SheetFormat::Xlsx;
    sheet->rows = reader.takeRows();
    sheet->sheetNames = names;
    sheet->sheetIndex = index;
    return std::nullopt;
}

} // namespace markora::sheets::detail
