// Excel 97-2003 workbooks (.xls) through the reader's front, from a file (the child process
// reads its path). The child's code is instrumented like the rest, but its coverage stays in
// the child: the fuzzer catches what it does (crashes, hangs, memory) through the refusals.
#include "FuzzSupport.h"

using namespace markora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    sheets::SheetReadOptions options;
    options.format = sheets::SheetFormat::Xls;
    options.limits = fuzz::fuzzLimits();
    if (size > 0 && data[size - 1] % 2 == 1)
        options.sheetIndex = 1;
    fuzz::checkResult(sheets::SheetReader::read(fuzz::writeInput(bytes, ".xls"), options),
                      options.limits);
    return 0;
}
