#include "marks/widgets/GradeCellDelegate.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>

namespace markora {

GradeCellDelegate::GradeCellDelegate(int maxLength, MarkGrid::KeyFilter filter, MarkGrid* grid)
    : QStyledItemDelegate(grid), m_maxLength(maxLength), m_filter(filter), m_grid(grid)
{
}

QWidget* GradeCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                         const QModelIndex&) const
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("edSel"));
    edit->setFrame(false);
    edit->setAlignment(Qt::AlignCenter);
    // The length is kept by the key handling below; the line edit's own limit stays as the
    // last guard. Its menu and drops would paste past that handling, so there are none.
    edit->setMaxLength(m_maxLength);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setAcceptDrops(false);
    return edit;
}

void GradeCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                     const QModelIndex& index) const
{
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (!edit)
        return QStyledItemDelegate::setModelData(editor, model, index);
    // A cleared cell is no mark: null, not an empty text.
    const QString text = edit->text().trimmed();
    model->setData(index, text.isEmpty() ? QVariant() : QVariant(text), Qt::EditRole);
}

bool GradeCellDelegate::fits(const QLineEdit* edit, const QString& text) const
{
    return edit->text().size() - edit->selectedText().size() + text.size() <= m_maxLength;
}

void GradeCellDelegate::refuseKey()
{
    QApplication::beep();
    Q_EMIT keyRefused();
}

bool GradeCellDelegate::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (event->type() != QEvent::KeyPress || !edit)
        return QStyledItemDelegate::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (m_grid && m_grid->takeStepKey(key))
        return true;
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        !(key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))) {
        // Stored at once, not after the event loop has run: a key typed right after Enter
        // then finds the next cell (or, after a refusal, the same cell open again).
        Q_EMIT commitData(edit);
        Q_EMIT closeEditor(edit, QAbstractItemDelegate::SubmitModelCache);
        return true;
    }
    if (key->matches(QKeySequence::Paste)) {
        const QString clip = QGuiApplication::clipboard()->text();
        if (clip.contains(QLatin1Char('\n')) || clip.contains(QLatin1Char('\r')) ||
            clip.contains(QLatin1Char('\t'))) {
            // A column copied from a spreadsheet: the cell being typed is dropped and the
            // column pasted from it down.
            Q_EMIT closeEditor(edit, QAbstractItemDelegate::RevertModelCache);
            if (m_grid)
                m_grid->pasteColumn();
            return true;
        }
        if (!fits(edit, clip.trimmed())) {
            refuseKey();
            return true;
        }
        edit->insert(clip.trimmed());
        return true;
    }
    const QString text = key->text();
    if (m_filter && text.size() == 1 && text.front().isPrint()) {
        const std::optional<QChar> passed = m_filter(text.front());
        if (!passed)
            return true;
        if (!fits(edit, QString(*passed))) {
            refuseKey();
            return true;
        }
        if (*passed != text.front()) {
            edit->insert(QString(*passed));
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

} // namespace markora
