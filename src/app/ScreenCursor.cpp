#include "app/ScreenCursor.h"

#include <QApplication>

namespace markora {

void ScreenCursor::busy()
{
    CursorControl::busy();
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void ScreenCursor::normal()
{
    if (m_depth == 0)
        return;
    CursorControl::normal();
    QApplication::restoreOverrideCursor();
}

} // namespace markora
