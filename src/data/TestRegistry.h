#pragma once

#include "core/ExamLevel.h"

#include <optional>
#include <QList>
#include <QString>

namespace markora {

class Tdata;

// One registered test: the row of the registry that names a test table.
struct RegisteredTest
{
    QString name;                       // NamaUjian, as registered (upper case)
    QString description;                // Keterangan; empty when null
    std::optional<ExamLevel> examLevel; // Peringkat; none when it is neither 1 nor 2
};

// The statements and column names of the test registry (ujian$). The test tables it names
// are made and dropped by the test files' own code.
class TestRegistry
{
public:
    static QString table() { return QStringLiteral("ujian$"); }
    static QString namaUjian() { return QStringLiteral("NamaUjian"); }
    static QString keterangan() { return QStringLiteral("Keterangan"); }
    static QString peringkat() { return QStringLiteral("Peringkat"); }

    // Every registered test by name; nullopt when the registry cannot be read.
    static std::optional<QList<RegisteredTest>> all(Tdata& data);
    // The test whose name equals `name` without regard to case; nullopt when there is none
    // or the registry cannot be read.
    static std::optional<RegisteredTest> find(Tdata& data, const QString& name);
    // Whether a test is registered under exactly `name`; nullopt when the registry cannot
    // be read.
    static std::optional<bool> contains(Tdata& data, const QString& name);

    static bool add(Tdata& data, const RegisteredTest& test);
    // Deletes the row of the test registered under exactly `name`; a row that is not there
    // is no failure.
    static bool remove(Tdata& data, const QString& name);
};

} // namespace markora
