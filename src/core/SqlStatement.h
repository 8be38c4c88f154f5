#pragma once

#include "core/DataSet.h"

#include <QString>
#include <QVariantList>

namespace markora {

class Tdata;

// Outcome of one statement. `error` holds the engine's text (never a bound value).
struct SqlResult
{
    bool ok = false;
    QString error;
    int rowsAffected = 0;
    bool connectionLost = false;
    DataSet rows;

    explicit operator bool() const { return ok; }
};

// Runs statements on the data module's connection with every value bound.
class SqlStatement
{
public:
    // A statement without a result set (insert, update, delete, DDL).
    static SqlResult exec(Tdata& data, const QString& sql, const QVariantList& values = {});
    // A query; all rows are read into the result's data set.
    static SqlResult select(Tdata& data, const QString& sql, const QVariantList& values = {});
};

} // namespace markora
