// Excel workbooks (.xlsx) through the reader's front, from a file (minizip opens paths).
//
// Two kinds of input. One that starts "PK" is the workbook's bytes as they are: the zip
// layer, inflating and the budget. Any other is the workbook's parts, separated by the byte
// 0x1E, in this order:
//   _rels/.rels, xl/workbook.xml, xl/_rels/workbook.xml.rels, xl/sharedStrings.xml,
//   xl/worksheets/sheet1.xml, xl/worksheets/sheet2.xml
// which are stored (not deflated) in a zip before reading, so that the mutations reach the XML
// parsers instead of failing the zip's checksums. An empty part is left out of the zip.
#include "FuzzSupport.h"

#include <QFile>

#include <array>

#include <zip.h>

using namespace markora;

namespace {

constexpr std::array<const char*, 6> partNames = {
    "_rels/.rels",          "xl/workbook.xml",          "xl/_rels/workbook.xml.rels",
    "xl/sharedStrings.xml", "xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml"};

QString writePackage(const QByteArray& bytes)
{
    const QString path = fuzz::writeInput({}, ".xlsx");
    zipFile zf = zipOpen(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zf)
        std::abort();
    const QList<QByteArray> parts = bytes.split('\x1E');
    for (size_t i = 0; i < partNames.size() && i < size_t(parts.size()); ++i) {
        const QByteArray& part = parts[qsizetype(i)];
        if (part.isEmpty())
            continue;
        if (zipOpenNewFileInZip(zf, partNames[i], nullptr, nullptr, 0, nullptr, 0, nullptr, 0, 0) !=
                ZIP_OK ||
            zipWriteInFileInZip(zf, part.constData(), unsigned(part.size())) != ZIP_OK ||
            zipCloseFileInZip(zf) != ZIP_OK)
            std::abort();
    }
    if (zipClose(zf, nullptr) != ZIP_OK)
        std::abort();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    sheets::SheetReadOptions options;
    options.format = sheets::SheetFormat::Xlsx;
    options.limits = fuzz::fuzzLimits();
    if (size > 0 && data[size - 1] % 2 == 1)
        options.sheetIndex = 1;
    const QString path =
        bytes.startsWith("PK") ? fuzz::writeInput(bytes, ".xlsx") : writePackage(bytes);
    fuzz::checkResult(sheets::SheetReader::read(path, options), options.limits);
    return 0;
}
