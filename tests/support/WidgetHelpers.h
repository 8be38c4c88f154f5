#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class QListWidget;
class QWidget;

namespace markora::test {

// Types each character as a key press and release carrying it (QTest::keyClicks takes ASCII
// only).
void typeText(QWidget* w, const QString& text);

// A picture of the window for a person to look at, when MARKORA_SCREENSHOTS names a folder
// (with its frame and title when it runs on an X server).
void saveShot(QWidget& w, const QString& name);

// The texts of a combo box's or list's items, in their order.
QStringList itemsOf(const QComboBox* combo);
QStringList itemsOf(const QListWidget* list);

} // namespace markora::test
