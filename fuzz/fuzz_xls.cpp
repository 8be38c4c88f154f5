// Excel 97-2003 workbooks (.xls): the container and the records read in this process first,
// so that the fuzzer sees their coverage and a fault in them is a finding, then the same
// bytes through the reader's front from a file (where the child process reads them and the
// limits and refusals are checked).
#include "FuzzSupport.h"

#include "sheets/BiffReader.h"
#include "sheets/CompoundFile.h"

using namespace markora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    sheets::SheetReadOptions options;
    options.format = sheets::SheetFormat::Xls;
    options.limits = fuzz::fuzzLimits();
    if (size > 0 && data[size - 1] % 2 == 1)
        options.sheetIndex = 1;

    if (auto container = sheets::detail::CompoundFile::open(bytes)) {
        auto stream = container->stream(QStringLiteral("Workbook"));
        if (!stream)
            stream = container->stream(QStringLiteral("Book"));
        if (stream) {
            sheets::detail::BiffCallbacks callbacks;
            callbacks.chooseSheet = [&](const QStringList& names, qint64, int* index) {
                *index = options.sheetIndex.value_or(0);
                return *index < names.size();
            };
            callbacks.cell = [](int row, int column, const QString& text) {
                return row >= 0 && column >= 0 && !text.isEmpty();
            };
            sheets::detail::readBiff(*stream, options.limits, callbacks);
        }
    }
    fuzz::checkResult(sheets::SheetReader::read(fuzz::writeInput(bytes, ".xls"), options),
                      options.limits);
    return 0;
}
