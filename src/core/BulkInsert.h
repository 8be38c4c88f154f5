#pragma once

#include <memory>
#include <QList>
#include <QString>
#include <QStringList>

struct pg_conn;

namespace markora {

class Tdata;

// Appends rows of texts to one table within the caller's transaction, many rows to a
// statement. On SQLite one multi-row insert prepared once per number of rows and bound
// through the engine; on the server one COPY per call, whatever its rows, the server turning
// each text into its column's type. Through any other driver a multi-row insert of bound
// values. A null QString is written as null. The table and column names are the caller's
// fixed names, never outside input; the values never become part of a statement.
class BulkInsert
{
public:
    // SQLite turns the texts of numeric columns into numbers by the columns' affinity.
    BulkInsert(Tdata& data, const QString& table, const QStringList& columns);
    ~BulkInsert();
    BulkInsert(const BulkInsert&) = delete;
    BulkInsert& operator=(const BulkInsert&) = delete;

    // Inserts rows [from, from + count) of `rows`, each one text per column. All or none of
    // them go in: false when the database refuses the statement (error() and errorCode() say
    // why; on the server the transaction must then be rolled back to a savepoint or ended).
    bool insert(const QList<QStringList>& rows, qsizetype from, qsizetype count);
    bool insert(const QList<QStringList>& rows) { return insert(rows, 0, rows.size()); }

    // Rows one at a time, written as they come: on the server one COPY runs from the first
    // add() to finish(), and no other statement may use the connection meanwhile; elsewhere
    // the rows go in blocks as insert() writes them. A failure ends the stream (finish() then
    // returns false too).
    bool add(QStringList row);
    bool finish();

    QString error() const { return m_error; }
    // The engine's code of the failure as the drivers report it (SQLSTATE on the server,
    // the extended result code on SQLite), for SqlStatement::explain.
    QString errorCode() const { return m_errorCode; }

    // The most rows one statement takes on SQLite (its limit of bound values).
    int maxRowsPerStatement() const;

private:
    bool insertEmbedded(const QList<QStringList>& rows, qsizetype from, qsizetype count);
    bool insertServer(const QList<QStringList>& rows, qsizetype from, qsizetype count);
    bool insertDriver(const QList<QStringList>& rows, qsizetype from, qsizetype count);
    QString valuesSql(qsizetype rows) const;
    bool startCopy();
    bool sendPiece();
    bool endCopy(const char* refusal);
    void appendRow(const QStringList& row);

    Tdata& m_data;
    QString m_table;
    QStringList m_columns;
    QString m_error;
    QString m_errorCode;
    struct Prepared;
    std::unique_ptr<Prepared> m_prepared;
    // The stream of add(): rows waiting for their block, or the COPY in progress and its
    // piece not yet sent.
    QList<QStringList> m_waiting;
    bool m_copying = false;
    pg_conn* m_conn = nullptr;
    bool m_streamFailed = false;
    QByteArray m_piece;
};

} // namespace markora
