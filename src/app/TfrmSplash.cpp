#include "app/TfrmSplash.h"

#include "app/IdentityPanel.h"
#include "core/Version.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace markora {

TfrmSplash::TfrmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TfrmSplash"));
    setWindowTitle(applicationTitle());
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(2);
    frame->setStyleSheet(QStringLiteral("QFrame { background: #fdfdf8; }"));
    auto* inner = new QVBoxLayout(frame);
    inner->setContentsMargins(28, 24, 36, 24);
    inner->addWidget(new IdentityPanel(frame));
    outer->addWidget(frame);
    adjustSize();
}

void TfrmSplash::showAndPaint()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    show();
    raise();
    repaint();
    QApplication::processEvents();
}

} // namespace markora
