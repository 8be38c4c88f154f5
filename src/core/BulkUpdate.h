#pragma once

#include <memory>
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <vector>

namespace markora {

class Tdata;

// Sets columns of many rows of one table, found by their ID, in one statement per block of
// rows, within the caller's transaction. On the server the block goes through libpq as one
// array per column (unnest); on SQLite one VALUES list, prepared once per number of rows and
// bound with each value's type; through any other driver the same VALUES list, prepared
// through the driver with a cast on every value. The table and column names are the caller's
// fixed names, never outside input; the values are always bound.
class BulkUpdate
{
public:
    enum class Type
    {
        Integer,
        Fraction, // double precision
        Text
    };
    struct Column
    {
        QString name;
        Type type = Type::Integer;
        // A null value keeps what the row holds (otherwise a null writes NULL).
        bool keepOnNull = false;
    };

    BulkUpdate(Tdata& data, const QString& table, const QList<Column>& columns);
    ~BulkUpdate();
    BulkUpdate(const BulkUpdate&) = delete;
    BulkUpdate& operator=(const BulkUpdate&) = delete;

    // A row of the block: its ID, then one value per column in column order.
    // Room for `rows` more rows, so that a large block is not copied as it grows.
    void reserve(int rows);
    void addRow(qint64 id);
    void addNull();
    void addInteger(qint64 value);
    void addFraction(double value);
    void addText(QByteArrayView text); // a null view's data writes an empty text
    int pendingRows() const { return int(m_ids.size()); }

    // Writes the rows added since the last write as one statement, then forgets them (also
    // when it failed). False when a row lacks values or the database refused the statement
    // (error(): the engine's text).
    bool write();
    QString error() const { return m_error; }

private:
    // One value of a block, kept small: a block on the server may hold every row of a test.
    struct Cell
    {
        enum class Kind : quint8
        {
            Null,
            Integer,
            Fraction,
            Text
        } kind = Kind::Null;
        union {
            qint64 integer = 0;
            double fraction;
            struct
            {
                quint32 offset; // into the block's text buffer
                quint32 size;
            } text;
        };
    };
    bool writeServer();
    bool writeEmbedded();
    bool writeDriver();
    QString valuesStatement(bool casts) const;
    QString assignments() const;
    bool failed(const QString& why);
    void clear();

    Tdata& m_data;
    QString m_table;
    QList<Column> m_columns;
    std::vector<qint64> m_ids;
    std::vector<Cell> m_cells;
    QByteArray m_bytes;
    QString m_error;
    struct Prepared;
    std::unique_ptr<Prepared> m_prepared;
};

} // namespace markora
