#include "app/RecessedCaption.h"

#include <QPainter>

namespace markora {

RecessedCaption::RecessedCaption(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("lblSekolah"));
    QFont f = font();
    f.setPointSize(26);
    f.setBold(true);
    setFont(f);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void RecessedCaption::setText(const QString& text)
{
    m_text = text;
    update();
}

QSize RecessedCaption::sizeHint() const
{
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(m_text) + 40, fm.height() + 24};
}

void RecessedCaption::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRect r = rect();
    // A light edge below and to the right, a dark one above and to the left, grey face.
    p.setPen(QColor(255, 255, 255));
    p.drawText(r.translated(1, 1), Qt::AlignCenter, m_text);
    p.setPen(QColor(90, 90, 90));
    p.drawText(r.translated(-1, -1), Qt::AlignCenter, m_text);
    p.setPen(QColor(160, 160, 160));
    p.drawText(r, Qt::AlignCenter, m_text);
}

} // namespace markora
