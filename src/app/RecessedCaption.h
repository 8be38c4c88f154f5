#pragma once

#include <QWidget>

namespace markora {

// Large bold grey lettering that looks pressed into the window, centred across it.
class RecessedCaption : public QWidget
{
    Q_OBJECT
public:
    explicit RecessedCaption(QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

} // namespace markora
