#pragma once

// What the fuzz targets share: the input written to a file for the readers that take a path,
// the limits they read with, and the checks every result must pass.

#include "sheets/SheetReader.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace markora::fuzz {

// The program's limits, with the unpacked budget lowered so that an input that inflates far
// stays quick; the limit code is the same.
sheets::SheetLimits fuzzLimits();

// A file of this process (under TMPDIR, created once) holding bytes, named with suffix
// (".xlsx", ".xls"). Aborts when it cannot be written.
QString writeInput(const QByteArray& bytes, const char* suffix);

// Aborts (which libFuzzer saves as a crash) when a result breaks the readers' promises: a
// sheet or a refusal, never both; a refusal with its message; a sheet within every limit.
void checkResult(const sheets::SheetReadResult& result, const sheets::SheetLimits& limits);

} // namespace markora::fuzz
