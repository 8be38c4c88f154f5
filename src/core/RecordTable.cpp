#include "core/RecordTable.h"

#include "core/ScopedTransaction.h"

#include "core/Messenger.h"
#include "core/SqlNames.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"

namespace markora {

namespace {

bool containsName(const QStringList& names, const QString& name)
{
    return names.contains(name, Qt::CaseInsensitive);
}

} // namespace

RecordTable::RecordTable(Tdata& data, Messenger& messenger, const QString& table, QObject* parent)
    : QObject(parent), m_data(data), m_messenger(messenger), m_table(table)
{
}

RecordTable::~RecordTable() = default;

void RecordTable::setColumns(const QStringList& columns)
{
    m_columns = columns;
}
void RecordTable::setKeyColumns(const QStringList& columns)
{
    m_keys = columns;
}
void RecordTable::setReadOnlyColumns(const QStringList& columns)
{
    m_readOnly = columns;
}
void RecordTable::setHiddenColumns(const QStringList& columns)
{
    m_hidden = columns;
}
void RecordTable::setOrder(const QStringList& columns)
{
    m_order = columns;
}

void RecordTable::setFilter(const QString& where, const QVariantList& values)
{
    m_filter = where.trimmed();
    m_filterValues = values;
}

void RecordTable::addBufferField(const QString& name)
{
    if (!containsName(m_bufferFields, name))
        m_bufferFields << name;
}

bool RecordTable::isReadOnly(const QString& field) const
{
    return containsName(m_readOnly, field);
}
bool RecordTable::isHidden(const QString& field) const
{
    return containsName(m_hidden, field);
}
bool RecordTable::isBufferField(const QString& field) const
{
    return containsName(m_bufferFields, field);
}
bool RecordTable::hasField(const QString& field) const
{
    return m_rows.hasField(field);
}

QString RecordTable::deleteQuestion()
{
    return QStringLiteral("Hapus rekod ini?");
}

// ---- reading ---------------------------------------------------------------------------

bool RecordTable::isIdentifier(const QString& name)
{
    if (name.isEmpty() || name.size() > 63)
        return false;
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        const bool letter = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                            (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                            c == QLatin1Char('_');
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!letter && !(digit && i > 0))
            return false;
    }
    return true;
}

bool RecordTable::checkSettings()
{
    m_lastError.clear();
    if (!SqlNames::isFixedTable(m_table))
        m_lastError = QStringLiteral("RecordTable: %1 is not a fixed table").arg(m_table);
    else if (m_keys.isEmpty())
        m_lastError = QStringLiteral("RecordTable: %1 has no key columns").arg(m_table);
    for (const QStringList* list :
         {&m_columns, &m_keys, &m_readOnly, &m_hidden, &m_order, &m_bufferFields})
        for (const QString& name : *list)
            if (m_lastError.isEmpty() && !isIdentifier(name))
                m_lastError = QStringLiteral("RecordTable: column name \"%1\" refused").arg(name);
    if (m_lastError.isEmpty() && m_filter.contains(QLatin1Char(';')))
        m_lastError = QStringLiteral("RecordTable: the filter holds more than one statement");
    return m_lastError.isEmpty();
}

QString RecordTable::selectSql() const
{
    QString sql =
        QStringLiteral("select ") +
        (m_columns.isEmpty() ? QStringLiteral("*") : m_columns.join(QStringLiteral(", "))) +
        QStringLiteral(" from ") + m_table;
    if (!m_filter.isEmpty())
        sql += QStringLiteral(" where ") + m_filter;
    if (!m_order.isEmpty())
        sql += QStringLiteral(" order by ") + m_order.join(QStringLiteral(", "));
    return sql;
}

bool RecordTable::load()
{
    if (!checkSettings()) {
        onLoadError(m_lastError);
        return false;
    }
    const SqlResult r = SqlStatement::select(m_data, selectSql(), m_filterValues);
    if (!r) {
        m_lastError = r.error;
        onLoadError(r.error);
        return false;
    }
    for (const QString& key : m_keys) {
        if (!r.rows.hasField(key)) {
            m_lastError = QStringLiteral("RecordTable: key column %1 is not read").arg(key);
            onLoadError(m_lastError);
            return false;
        }
    }
    for (const QString& extra : m_bufferFields) {
        if (r.rows.hasField(extra)) {
            m_lastError = QStringLiteral("RecordTable: buffer field %1 is a column").arg(extra);
            onLoadError(m_lastError);
            return false;
        }
    }
    m_rows = r.rows;
    return true;
}

bool RecordTable::open()
{
    Q_EMIT rowsAboutToReset();
    const bool ok = load();
    if (!ok)
        m_rows = DataSet();
    m_current = m_rows.isEmpty() ? -1 : 0;
    m_buffer = DataSet();
    m_modified = false;
    const State before = m_state;
    m_state = ok ? State::Browse : State::Inactive;
    Q_EMIT rowsReset();
    Q_EMIT currentRowChanged(m_current);
    if (before != m_state)
        Q_EMIT stateChanged(m_state);
    return ok;
}

void RecordTable::close()
{
    if (m_state == State::Inactive)
        return;
    Q_EMIT rowsAboutToReset();
    m_rows = DataSet();
    m_buffer = DataSet();
    m_current = -1;
    m_modified = false;
    m_state = State::Inactive;
    Q_EMIT rowsReset();
    Q_EMIT currentRowChanged(m_current);
    Q_EMIT stateChanged(m_state);
}

void RecordTable::reload(const QVariantList& key, int fallbackRow)
{
    Q_EMIT rowsAboutToReset();
    const bool ok = load(); // on failure the rows read before stay
    int row = ok && !key.isEmpty() ? findKey(key) : -1;
    if (row < 0)
        row = qMin(fallbackRow, rowCount() - 1);
    if (row < 0 && !isEmpty())
        row = 0;
    m_current = row;
    Q_EMIT rowsReset();
    Q_EMIT currentRowChanged(m_current);
}

bool RecordTable::refresh()
{
    if (!isOpen())
        return false;
    if (!finishEditing())
        return false;
    reload(keyOf(m_current), m_current);
    return true;
}

// ---- keys ------------------------------------------------------------------------------

bool RecordTable::sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.toString() == b.toString();
}

QVariantList RecordTable::keyOf(int row) const
{
    QVariantList key;
    if (row < 0 || row >= rowCount())
        return key;
    for (const QString& k : m_keys)
        key << m_rows.value(row, k);
    return key;
}

QVariantList RecordTable::keyOfBuffer() const
{
    QVariantList key;
    for (const QString& k : m_keys)
        key << m_buffer.value(0, k);
    return key;
}

int RecordTable::findKey(const QVariantList& key) const
{
    if (key.size() != m_keys.size())
        return -1;
    for (int row = 0; row < rowCount(); ++row) {
        bool same = true;
        for (int i = 0; i < m_keys.size() && same; ++i)
            same = sameValue(m_rows.value(row, m_keys.at(i)), key.at(i));
        if (same)
            return row;
    }
    return -1;
}

QString RecordTable::keyWhere(QVariantList& values, int row) const
{
    QStringList parts;
    for (const QString& k : m_keys) {
        const QVariant v = m_rows.value(row, k);
        if (v.isNull()) {
            parts << k + QStringLiteral(" is null");
        } else {
            parts << k + QStringLiteral(" = ?");
            values << v;
        }
    }
    QString where = parts.join(QStringLiteral(" and "));
    if (!m_filter.isEmpty()) {
        where += QStringLiteral(" and (") + m_filter + QLatin1Char(')');
        values << m_filterValues;
    }
    return where;
}

// ---- moving ----------------------------------------------------------------------------

bool RecordTable::isLast() const
{
    return m_state == State::Insert || m_current >= rowCount() - 1;
}

void RecordTable::setCurrent(int row)
{
    if (row == m_current)
        return;
    m_current = row;
    Q_EMIT currentRowChanged(m_current);
}

bool RecordTable::first()
{
    if (!isOpen() || !finishEditing())
        return false;
    if (isEmpty())
        return false;
    setCurrent(0);
    return true;
}

bool RecordTable::last()
{
    if (!isOpen() || !finishEditing())
        return false;
    if (isEmpty())
        return false;
    setCurrent(rowCount() - 1);
    return true;
}

bool RecordTable::next()
{
    if (!isOpen() || !finishEditing())
        return false;
    if (m_current + 1 >= rowCount())
        return false;
    setCurrent(m_current + 1);
    return true;
}

bool RecordTable::prior()
{
    if (!isOpen() || !finishEditing())
        return false;
    if (m_current <= 0)
        return false;
    setCurrent(m_current - 1);
    return true;
}

bool RecordTable::goTo(int row)
{
    if (!isOpen())
        return false;
    if (m_state == State::Insert && row == m_current)
        return true;
    if (row < 0 || row >= rowCount())
        return false;
    if (row == m_current && m_state != State::Insert)
        return true;
    if (isEditing()) {
        // The post reads the rows again: find the wanted row by its key afterwards.
        const QVariantList target = keyOf(row);
        if (!finishEditing())
            return false;
        const int found = findKey(target);
        if (found < 0)
            return false;
        row = found;
    }
    setCurrent(row);
    return true;
}

// ---- editing ---------------------------------------------------------------------------

void RecordTable::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    Q_EMIT stateChanged(m_state);
}

void RecordTable::fillBuffer(int row)
{
    QStringList names = m_rows.fieldNames();
    names << m_bufferFields;
    m_buffer = DataSet(names);
    QVariantList values;
    if (row >= 0 && row < rowCount())
        values = m_rows.row(row);
    m_buffer.appendRow(values); // buffer fields start empty
    m_modified = false;
}

void RecordTable::clearBuffer()
{
    m_buffer = DataSet();
    m_modified = false;
}

bool RecordTable::insert()
{
    if (!isOpen())
        return false;
    if (m_state == State::Insert)
        return true;
    if (m_state == State::Edit && !finishEditing())
        return false;
    if (!beforeInsert())
        return false;
    Q_EMIT rowsAboutToReset();
    m_insertReturn = m_current;
    fillBuffer(-1);
    m_state = State::Insert;
    m_current = rowCount();
    Q_EMIT rowsReset();
    Q_EMIT currentRowChanged(m_current);
    Q_EMIT stateChanged(m_state);
    onNewRecord();
    m_modified = false; // defaults are no change: an untouched new row is dropped on leaving it
    return true;
}

bool RecordTable::edit()
{
    if (!isOpen())
        return false;
    if (isEditing())
        return true;
    if (isEmpty() || m_current < 0)
        return insert();
    if (!beforeEdit())
        return false;
    fillBuffer(m_current);
    setState(State::Edit);
    return true;
}

bool RecordTable::setValue(const QString& field, const QVariant& value)
{
    if (!isOpen() || isReadOnly(field) || (!hasField(field) && !isBufferField(field)))
        return false;
    if (!isEditing() && !edit())
        return false;
    const int index = m_buffer.fieldIndex(field);
    if (index < 0)
        return false;
    const QVariant old = m_buffer.value(0, index);
    m_buffer.setValue(0, index, value);
    m_modified = true;
    if (!(sameValue(old, value) && old.userType() == value.userType()))
        Q_EMIT valueChanged(field);
    return true;
}

QVariant RecordTable::value(const QString& field) const
{
    if (isEditing())
        return m_buffer.value(0, field);
    if (isBufferField(field))
        return {};
    return m_rows.value(m_current, field);
}

QString RecordTable::text(const QString& field) const
{
    const QVariant v = value(field);
    return v.isNull() ? QString() : v.toString().trimmed();
}

QVariant RecordTable::storedValue(int row, const QString& field) const
{
    return m_rows.value(row, field);
}

bool RecordTable::writableColumn(const QString& field) const
{
    return !isReadOnly(field) && !isBufferField(field) && m_rows.hasField(field);
}

RecordTable::Statement RecordTable::insertStatement() const
{
    Statement st;
    QStringList names;
    QStringList marks;
    for (const QString& field : m_rows.fieldNames()) {
        const QVariant v = m_buffer.value(0, field);
        if (!writableColumn(field) || v.isNull())
            continue; // an empty field takes the column's default
        names << field;
        marks << QStringLiteral("?");
        st.values << v;
    }
    st.sql = QStringLiteral("insert into ") + m_table;
    if (names.isEmpty())
        st.sql += QStringLiteral(" default values");
    else
        st.sql += QStringLiteral(" (") + names.join(QStringLiteral(", ")) +
                  QStringLiteral(") values (") + marks.join(QStringLiteral(", ")) +
                  QLatin1Char(')');
    // A key the program does not write (an auto-numbered ID) is read back to find the row.
    bool keyFromEngine = false;
    for (const QString& k : m_keys)
        keyFromEngine = keyFromEngine || !writableColumn(k);
    if (keyFromEngine)
        st.sql += QStringLiteral(" returning ") + m_keys.join(QStringLiteral(", "));
    return st;
}

RecordTable::Statement RecordTable::updateStatement() const
{
    Statement st;
    QStringList sets;
    for (const QString& field : m_rows.fieldNames()) {
        if (!writableColumn(field))
            continue;
        const QVariant v = m_buffer.value(0, field);
        if (sameValue(v, m_rows.value(m_current, field)))
            continue; // only what changed is written
        sets << field + QStringLiteral(" = ?");
        st.values << v;
    }
    if (sets.isEmpty())
        return st; // nothing changed: nothing to write
    st.sql = QStringLiteral("update ") + m_table + QStringLiteral(" set ") +
             sets.join(QStringLiteral(", ")) + QStringLiteral(" where ") +
             keyWhere(st.values, m_current);
    return st;
}

RecordTable::Statement RecordTable::deleteStatement() const
{
    Statement st;
    st.sql = QStringLiteral("delete from ") + m_table + QStringLiteral(" where ") +
             keyWhere(st.values, m_current);
    return st;
}

bool RecordTable::finishEditing()
{
    if (!isEditing())
        return true;
    if (!m_modified) {
        cancel();
        return true;
    }
    return post();
}

bool RecordTable::post()
{
    if (!isEditing())
        return isOpen();
    if (!beforePost())
        return false;
    const bool inserting = m_state == State::Insert;
    const Statement st = inserting ? insertStatement() : updateStatement();
    QVariantList key = keyOfBuffer();
    for (int i = 0; i < m_keys.size(); ++i)
        if (!inserting && !writableColumn(m_keys.at(i)))
            key[i] = m_rows.value(m_current, m_keys.at(i));
    // The row and what the table writes with it are one transaction (within the caller's,
    // when one is open).
    const bool own = !m_data.inTransaction();
    ScopedTransaction transaction(m_data);
    if (!st.sql.isEmpty()) {
        if (own && !transaction.begin(&m_lastError)) {
            onPostError(m_lastError);
            return false;
        }
        const bool returning = st.sql.contains(QLatin1String(" returning "));
        const SqlResult r = returning ? SqlStatement::select(m_data, st.sql, st.values)
                                      : SqlStatement::exec(m_data, st.sql, st.values);
        if (!r) {
            m_lastError = r.error;
            onPostError(r.error);
            return false;
        }
        if (!inserting && r.rowsAffected == 0) {
            m_lastError = QStringLiteral("the row is no longer in %1").arg(m_table);
            onPostError(m_lastError);
            return false;
        }
        if (returning && !r.rows.isEmpty()) {
            key.clear();
            for (const QString& k : m_keys)
                key << r.rows.value(0, k);
        }
        QString error;
        if (!writeWithPost(inserting, &error) || (own && !transaction.commit(&error))) {
            transaction.rollback();
            m_lastError = error;
            onPostError(error);
            return false;
        }
    }
    const int fallback = inserting ? m_insertReturn : m_current;
    clearBuffer();
    m_state = State::Browse;
    reload(key, fallback);
    Q_EMIT stateChanged(m_state);
    afterPost();
    return true;
}

void RecordTable::cancel()
{
    if (!isEditing())
        return;
    if (m_state == State::Insert) {
        Q_EMIT rowsAboutToReset();
        clearBuffer();
        m_state = State::Browse;
        m_current = qMin(m_insertReturn, rowCount() - 1);
        if (m_current < 0 && !isEmpty())
            m_current = 0;
        Q_EMIT rowsReset();
        Q_EMIT currentRowChanged(m_current);
        Q_EMIT stateChanged(m_state);
        return;
    }
    clearBuffer();
    setState(State::Browse);
}

bool RecordTable::remove()
{
    if (!isOpen())
        return false;
    if (m_state == State::Insert) {
        cancel(); // nothing is stored yet
        return true;
    }
    if (isEmpty() || m_current < 0)
        return false;
    if (!m_messenger.confirmOk(deleteQuestion()))
        return false;
    if (!beforeDelete())
        return false;
    const Statement st = deleteStatement();
    // The row and what the table writes with it are one transaction (within the caller's,
    // when one is open).
    const bool own = !m_data.inTransaction();
    ScopedTransaction transaction(m_data);
    if (own && !transaction.begin(&m_lastError)) {
        onDeleteError(m_lastError);
        return false;
    }
    const SqlResult r = SqlStatement::exec(m_data, st.sql, st.values);
    QString error = r.error;
    if (!r || !writeWithDelete(&error) || (own && !transaction.commit(&error))) {
        transaction.rollback();
        m_lastError = error;
        onDeleteError(error);
        return false;
    }
    const bool wasEditing = isEditing();
    clearBuffer();
    m_state = State::Browse;
    reload({}, m_current); // the row after it becomes current
    if (wasEditing)
        Q_EMIT stateChanged(m_state);
    return true;
}

// ---- default messages --------------------------------------------------------------------

void RecordTable::onPostError(const QString&)
{
    m_messenger.error(QStringLiteral("Gagal menyimpan data."));
}

void RecordTable::onDeleteError(const QString&)
{
    m_messenger.error(QStringLiteral("Gagal menghapus data."));
}

void RecordTable::onLoadError(const QString&)
{
    m_messenger.error(QStringLiteral("Gagal membaca data."));
}

} // namespace markora
