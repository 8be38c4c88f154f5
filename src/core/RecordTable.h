#pragma once

#include "core/DataSet.h"

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace markora {

class Tdata;
class Messenger;

// An editable view of one fixed table, the way the record editors of the program work on
// their tables: rows are read once (all columns or a chosen list, with an optional filter and
// order), one row is current, and changes are made in an edit buffer that is written with one
// bound statement when it is posted.
//
// Every change goes through the hooks below, whatever starts it (a window, a test, a later
// tool), so a subclass's rules hold for every change made through the object:
//   insert()  -> beforeInsert(), then an empty buffer and onNewRecord()
//   edit()    -> beforeEdit() (setValue() from Browse calls edit(): typing starts editing)
//   post()    -> beforePost() (may change the buffer), then INSERT or UPDATE;
//                a refusal by the engine goes to onPostError() and the buffer stays
//   remove()  -> the confirmation "Hapus rekod ini?", then beforeDelete(), then DELETE
// A hook that refuses shows its own message through the messenger and returns false; the
// object then stays in the state it was in, with every typed value kept.
//
// Moving to another row while editing posts first and stays put when the post is refused;
// a buffer that nothing was typed into is dropped instead (an untouched new row vanishes).
// INSERT writes the fields that have a value (the others take the column's default); UPDATE
// writes the columns whose value changed (nothing at all when none did). After a post the
// rows are read again and the stored row stays current. UPDATE and DELETE find the row by
// the key columns with the values the row had when it was read, so a changed key is written
// correctly; they also repeat the filter, so a row outside it is never changed.
//
// Names: the table must be one of the fixed tables; column names are plain identifiers and
// are written unquoted. Values are always bound. The filter text is written by the owner.
class RecordTable : public QObject
{
    Q_OBJECT
public:
    enum class State
    {
        Inactive,
        Browse,
        Edit,
        Insert
    };
    Q_ENUM(State)

    RecordTable(Tdata& data, Messenger& messenger, const QString& table, QObject* parent = nullptr);
    ~RecordTable() override;

    // Settings; they take effect at the next open() or refresh().
    void setColumns(const QStringList& columns); // empty: every column of the table
    void setKeyColumns(const QStringList& columns);
    void setReadOnlyColumns(const QStringList& columns); // never written (an auto-numbered ID)
    void setHiddenColumns(const QStringList& columns);   // read, but not shown by grids
    // A where clause with ? for each value, e.g. ("level < ?", {5}).
    void setFilter(const QString& where, const QVariantList& values = {});
    void setOrder(const QStringList& columns);
    // A field of the edit buffer only: never read from or written to the table, empty
    // whenever a row is shown (a newly typed password, for instance).
    void addBufferField(const QString& name);

    QString tableName() const { return m_table; }
    QStringList keyColumns() const { return m_keys; }
    bool isReadOnly(const QString& field) const;
    bool isHidden(const QString& field) const;
    bool isBufferField(const QString& field) const;
    // The columns read, in their order, as the engine names them (lower case on PostgreSQL).
    QStringList fieldNames() const { return m_rows.fieldNames(); }
    bool hasField(const QString& field) const;

    // Reads the rows and makes the first one current. False when the settings are not usable
    // or the read failed; the reason is in lastError() and shown by onLoadError().
    bool open();
    void close();
    bool isOpen() const { return m_state != State::Inactive; }
    // Finishes a pending edit first (nothing happens when the post is refused), reads again and
    // keeps the current row by its key when it is still there.
    bool refresh();

    int rowCount() const { return m_rows.rowCount(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    // The current row; -1 when there are no rows. While inserting it is rowCount(): the new
    // row stands after the stored ones.
    int currentRow() const { return m_current; }
    bool isLast() const;

    bool first();
    bool prior();
    bool next();
    bool last();
    bool goTo(int row);

    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }
    bool isModified() const { return m_modified; } // a value was set since editing began

    bool insert();
    // Starts editing the current row; on an empty table it starts a new row instead.
    bool edit();
    // Sets a field of the buffer, starting editing from Browse. False for a field that is not
    // read or is read-only, or when editing could not start.
    bool setValue(const QString& field, const QVariant& value);
    // The buffer while editing, else the current row (a buffer field is then empty).
    QVariant value(const QString& field) const;
    QString text(const QString& field) const; // value() as trimmed text, empty for null
    // A value as it is stored (not the buffer).
    QVariant storedValue(int row, const QString& field) const;
    const DataSet& rows() const { return m_rows; }

    bool post();
    void cancel();
    bool remove();
    // Leaves editing as moving away does: posts a changed buffer, drops an unchanged one.
    // False when the post is refused (still editing).
    bool finishEditing();

    // The engine's text of the last failed statement (for logs; never shown as it is).
    QString lastError() const { return m_lastError; }

    static QString deleteQuestion();

Q_SIGNALS:
    void rowsAboutToReset();
    void rowsReset();
    void currentRowChanged(int row);
    void stateChanged(markora::RecordTable::State state);
    void valueChanged(const QString& field);

protected:
    virtual bool beforeInsert() { return true; }
    virtual void onNewRecord() {}
    virtual bool beforeEdit() { return true; }
    virtual bool beforePost() { return true; }
    virtual bool beforeDelete() { return true; }
    virtual void afterPost() {}
    // What a table writes elsewhere with its row, in the post's transaction, after the row's
    // statement succeeded; false (the engine's text in `error`) rolls the post back.
    virtual bool writeWithPost(bool inserting, QString* error)
    {
        Q_UNUSED(inserting);
        Q_UNUSED(error);
        return true;
    }
    // The same for a delete: after the row's DELETE succeeded, in its transaction (the
    // current row still the deleted one); false rolls the delete back.
    virtual bool writeWithDelete(QString* error)
    {
        Q_UNUSED(error);
        return true;
    }
    // Each shows its own message; the defaults say the writing or reading failed.
    virtual void onPostError(const QString& engineError);
    virtual void onDeleteError(const QString& engineError);
    virtual void onLoadError(const QString& engineError);

    Tdata& data() { return m_data; }
    Messenger& messenger() { return m_messenger; }

private:
    struct Statement
    {
        QString sql;
        QVariantList values;
    };

    bool checkSettings();
    bool load();
    QString selectSql() const;
    Statement insertStatement() const;
    Statement updateStatement() const;
    Statement deleteStatement() const;
    QString keyWhere(QVariantList& values, int row) const;
    QVariantList keyOf(int row) const;
    QVariantList keyOfBuffer() const;
    int findKey(const QVariantList& key) const;
    bool writableColumn(const QString& field) const;
    void setState(State state);
    void fillBuffer(int row);
    void clearBuffer();
    void setCurrent(int row);
    void reload(const QVariantList& key, int fallbackRow);
    static bool sameValue(const QVariant& a, const QVariant& b);
    static bool isIdentifier(const QString& name);

    Tdata& m_data;
    Messenger& m_messenger;
    QString m_table;
    QStringList m_columns;
    QStringList m_keys;
    QStringList m_readOnly;
    QStringList m_hidden;
    QStringList m_bufferFields;
    QString m_filter;
    QVariantList m_filterValues;
    QStringList m_order;

    DataSet m_rows;
    int m_current = -1;
    int m_insertReturn = -1; // the row to go back to when a new row is cancelled
    State m_state = State::Inactive;
    DataSet m_buffer; // one row: the read columns, then the buffer fields
    bool m_modified = false;
    QString m_lastError;
};

} // namespace markora
