#pragma once

#include <QObject>
#include <QPointer>

class QComboBox;
class QLineEdit;
class QWidget;

namespace markora {

class RecordTable;

// Joins an input widget to one field of a RecordTable, the way data-aware controls work:
// the widget shows the field of the current row (or of the edit buffer) whenever the row,
// the state or the field changes, and what the user types or chooses goes to
// RecordTable::setValue, which starts editing. When the table refuses the change the widget
// shows the table's value again.
//   QLineEdit: every change of its text (typed, pasted, or cleaned by a filter).
//   QComboBox: the item the user chooses (its text); a value not in the list shows no item.
class FieldBinding : public QObject
{
    Q_OBJECT
public:
    // The binding lives as a child of the widget.
    static FieldBinding* bind(QLineEdit* edit, RecordTable& table, const QString& field);
    static FieldBinding* bind(QComboBox* combo, RecordTable& table, const QString& field);

    QString field() const { return m_field; }
    // Shows the table's value in the widget.
    void show();

private:
    FieldBinding(QWidget* widget, RecordTable& table, const QString& field);
    void watchTable();
    void push(const QString& text);

    QPointer<RecordTable> m_table;
    QString m_field;
    QPointer<QLineEdit> m_edit;
    QPointer<QComboBox> m_combo;
    bool m_pushing = false; // the table's notices about our own change are not shown back
    bool m_showing = false; // our own change of the widget is not a user's change
};

} // namespace markora
