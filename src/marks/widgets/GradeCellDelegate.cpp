#include "marks/widgets/GradeCellDelegate.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace markora {

GradeCellDelegate::GradeCellDelegate(int maxLength, MarkGrid::KeyFilter filter, QObject* parent)
    : QStyledItemDelegate(parent), m_maxLength(maxLength), m_filter(filter)
{
}

QWidget* GradeCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                         const QModelIndex&) const
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("edSel"));
    edit->setFrame(false);
    edit->setAlignment(Qt::AlignCenter);
    edit->setMaxLength(m_maxLength);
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

bool GradeCellDelegate::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && m_filter) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (text.size() == 1 && text.front().isPrint()) {
            const std::optional<QChar> passed = m_filter(text.front());
            if (!passed)
                return true;
            if (*passed != text.front()) {
                if (auto* edit = qobject_cast<QLineEdit*>(watched))
                    edit->insert(QString(*passed));
                return true;
            }
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

} // namespace markora
