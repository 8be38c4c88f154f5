// What the X server holds as a window's title, read apart from Qt's own headers (Xlib's
// macros clash with Qt's names).
#include <QString>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace markora::test {

QString x11WindowTitle(void* display, unsigned long window)
{
    auto* d = static_cast<Display*>(display);
    XSync(d, False);
    const Atom name = XInternAtom(d, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, window, name, 0, 4096, False, utf8, &type, &format, &count, &after,
                           &data) != Success ||
        !data)
        return QStringLiteral("(tiada tajuk)");
    const QString title =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(count));
    XFree(data);
    return title;
}

} // namespace markora::test
