#include "ui/FieldBinding.h"

#include "core/RecordTable.h"

#include <QComboBox>
#include <QLineEdit>

namespace markora {

FieldBinding::FieldBinding(QWidget* widget, RecordTable& table, const QString& field)
    : QObject(widget), m_table(&table), m_field(field)
{
}

FieldBinding* FieldBinding::bind(QLineEdit* edit, RecordTable& table, const QString& field)
{
    auto* b = new FieldBinding(edit, table, field);
    b->m_edit = edit;
    connect(edit, &QLineEdit::textChanged, b, [b](const QString& text) {
        if (!b->m_showing)
            b->push(text);
    });
    b->watchTable();
    return b;
}

FieldBinding* FieldBinding::bind(QComboBox* combo, RecordTable& table, const QString& field)
{
    auto* b = new FieldBinding(combo, table, field);
    b->m_combo = combo;
    connect(combo, &QComboBox::activated, b, [b, combo](int index) {
        if (!b->m_showing)
            b->push(combo->itemText(index));
    });
    b->watchTable();
    return b;
}

void FieldBinding::watchTable()
{
    auto reshow = [this] {
        if (!m_pushing)
            show();
    };
    connect(m_table, &RecordTable::currentRowChanged, this, reshow);
    connect(m_table, &RecordTable::stateChanged, this, reshow);
    connect(m_table, &RecordTable::rowsReset, this, reshow);
    connect(m_table, &RecordTable::valueChanged, this, [this, reshow](const QString& field) {
        if (field.compare(m_field, Qt::CaseInsensitive) == 0)
            reshow();
    });
    show();
}

void FieldBinding::push(const QString& text)
{
    if (!m_table)
        return;
    m_pushing = true;
    const bool taken = m_table->setValue(m_field, text);
    m_pushing = false;
    if (!taken)
        show();
}

void FieldBinding::show()
{
    if (!m_table)
        return;
    const QVariant v = m_table->value(m_field);
    const QString text = v.isNull() ? QString() : v.toString();
    m_showing = true;
    if (m_edit && m_edit->text() != text)
        m_edit->setText(text);
    if (m_combo) {
        const int index = text.trimmed().isEmpty() ? -1 : m_combo->findText(text.trimmed());
        if (m_combo->currentIndex() != index)
            m_combo->setCurrentIndex(index);
    }
    m_showing = false;
}

} // namespace markora
