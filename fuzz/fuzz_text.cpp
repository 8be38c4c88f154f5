// Delimited text (.csv, .txt) from memory: once with the encoding and delimiter detected, once
// with both given (chosen by the last byte), as the import wizard does after the user picks
// them.
#include "FuzzSupport.h"

#include "sheets/SheetParts.h"

using namespace markora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const sheets::SheetLimits limits = fuzz::fuzzLimits();

    auto read = [&](const sheets::SheetReadOptions& options) {
        sheets::Sheet sheet;
        sheets::SheetReadResult result;
        if (const auto failure = sheets::detail::readText(bytes, options, &sheet))
            result = sheets::detail::refused(*failure);
        else
            result.sheet = std::move(sheet);
        fuzz::checkResult(result, limits);
    };

    sheets::SheetReadOptions detected;
    detected.limits = limits;
    read(detected);

    if (size > 0) {
        const auto choice = unsigned(data[size - 1]);
        sheets::SheetReadOptions given = detected;
        // The four the reader detects, and three that decode through ICU.
        static const char* const encodings[] = {"UTF-8", "UTF-16LE",  "UTF-16BE", "Windows-1252",
                                                "GBK",   "Shift_JIS", "Big5",     "UTF-16"};
        given.encoding = QString::fromLatin1(encodings[choice % 8]);
        const char16_t delimiters[] = {u',', u';', u'\t'};
        given.delimiter = QChar(delimiters[(choice / 8) % 3]);
        read(given);
    }
    return 0;
}
