#include "support/WidgetHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QListWidget>
#include <QPixmap>
#include <QScreen>
#include <QTest>

namespace markora::test {

void typeText(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

void saveShot(QWidget& w, const QString& name)
{
    const QString dir = qEnvironmentVariable("MARKORA_SCREENSHOTS");
    if (dir.isEmpty())
        return;
    w.show();
    QCoreApplication::processEvents();
    // On a real X server with a window manager the picture takes the window's frame and
    // title as the screen shows them.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        QTest::qWait(400);
        const QRect frame = w.frameGeometry();
        if (QScreen* screen = w.screen()) {
            screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                .save(QDir(dir).filePath(name));
            return;
        }
    }
    w.grab().save(QDir(dir).filePath(name));
}

QStringList itemsOf(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

QStringList itemsOf(const QListWidget* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

} // namespace markora::test
