#pragma once

#include <QStringList>
#include <QVariant>
#include <QVector>

class QSqlQuery;
class QSqlRecord;

namespace markora {

// Rows with named fields, as grids and reports read them. Field names are matched without
// regard to case (PostgreSQL gives "namamurid" for NamaMurid), whether the rows came from a
// query or were built in memory.
class DataSet
{
public:
    DataSet() = default;
    explicit DataSet(const QStringList& fieldNames);

    static DataSet fromQuery(QSqlQuery& query); // reads every remaining row
    static QStringList fieldNamesOf(const QSqlRecord& record);

    const QStringList& fieldNames() const { return m_fields; }
    int fieldCount() const { return int(m_fields.size()); }
    int fieldIndex(const QString& name) const; // -1 when absent
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    int addField(const QString& name);

    int rowCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    int appendRow(const QVariantList& values = {});
    void removeRow(int row) { m_rows.removeAt(row); }
    void clearRows() { m_rows.clear(); }

    QVariant value(int row, int field) const;
    QVariant value(int row, const QString& field) const;
    // Text of a field, trimmed (PostgreSQL pads char(n)); empty for null.
    QString text(int row, const QString& field) const;
    void setValue(int row, const QString& field, const QVariant& value);
    void setValue(int row, int field, const QVariant& value);
    const QVariantList& row(int row) const { return m_rows.at(row); }

private:
    QStringList m_fields;
    QVector<QVariantList> m_rows;
};

} // namespace markora
