#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace markora::fuzz {

namespace {

[[noreturn]] void broken(const char* what)
{
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

} // namespace

sheets::SheetLimits fuzzLimits()
{
    sheets::SheetLimits limits;
    limits.maxUnpackedBytes = 16LL * 1024 * 1024;
    return limits;
}

QString writeInput(const QByteArray& bytes, const char* suffix)
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/markora-fuzz-XXXXXX"));
    if (!dir.isValid())
        broken("no temporary folder");
    const QString path = dir.filePath(QStringLiteral("input") + QLatin1String(suffix));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        broken("cannot write the input file");
    return path;
}

void checkResult(const sheets::SheetReadResult& result, const sheets::SheetLimits& limits)
{
    if (!result.ok()) {
        if (result.error == sheets::SheetError::None)
            broken("a refusal without its kind");
        if (result.message.isEmpty())
            broken("a refusal without a message");
        return;
    }
    if (result.error != sheets::SheetError::None || !result.message.isEmpty())
        broken("a sheet together with a refusal");
    const sheets::Sheet& sheet = *result.sheet;
    if (sheet.rows.size() > limits.maxRows)
        broken("more rows than the limit");
    for (const QStringList& row : sheet.rows) {
        if (row.size() > limits.maxColumns)
            broken("more columns than the limit");
        for (const QString& cell : row)
            if (cell.size() > limits.maxCellChars)
                broken("a cell longer than the limit");
    }
    if (sheet.format != sheets::SheetFormat::Text &&
        (sheet.sheetIndex < 0 || sheet.sheetIndex >= sheet.sheetNames.size()))
        broken("a workbook sheet outside its names");
}

} // namespace markora::fuzz
