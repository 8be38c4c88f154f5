#pragma once

#include <optional>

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
    // The engine's error code: the SQLSTATE on PostgreSQL ("23505"), the result code on SQLite.
    QString code;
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
    // A query of one number (a count): the number, nullopt when it failed (the engine's text
    // in `error`).
    static std::optional<qint64> number(Tdata& data, const QString& sql,
                                        const QVariantList& values = {}, QString* error = nullptr);

    // What a failure with the engine's error `code` means, in Malay, for the codes the
    // program meets; empty for any other code. Known by the code, never by the engine's
    // words, which follow the server's language.
    static QString explain(const QString& code);
    // explain(code), or else the engine's own text.
    static QString describe(const SqlResult& failed);
    // "?, ?, ?": `count` bound values of a list.
    static QString placeholders(int count);

    static QString duplicateMessage()
    {
        return QStringLiteral("Rekod yang sama sudah wujud dalam database; mungkin pengguna "
                              "lain sedang memasukkan data yang sama pada masa ini.");
    }
    static QString abortedMessage()
    {
        return QStringLiteral("Transaksi telah dibatalkan oleh server kerana satu langkah "
                              "sebelumnya gagal.");
    }
};

} // namespace markora
