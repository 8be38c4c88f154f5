#include "core/FileCopy.h"
#include "reports/ReportExport.h"
#include "reports/ReportTemplate.h"

#include <QBuffer>
#include <QHash>
#include <QTextStream>

namespace markora::reports {

namespace {

QString escape(const QString& s)
{
    return s.toHtmlEscaped();
}

QString pt(qreal v)
{
    return QString::number(v, 'f', 2) + QStringLiteral("pt");
}

QString colorCss(const QColor& c)
{
    return c.name(QColor::HexRgb);
}

QString borderCss(const PreparedStyle& s)
{
    if (s.frame == 0 || !s.frameColor.isValid())
        return QString();
    const QString line =
        QStringLiteral("%1 solid %2").arg(pt(s.frameWidth), colorCss(s.frameColor));
    QString out;
    if (s.frame & FrameLeft)
        out += QStringLiteral("border-left:%1;").arg(line);
    if (s.frame & FrameTop)
        out += QStringLiteral("border-top:%1;").arg(line);
    if (s.frame & FrameRight)
        out += QStringLiteral("border-right:%1;").arg(line);
    if (s.frame & FrameBottom)
        out += QStringLiteral("border-bottom:%1;").arg(line);
    return out;
}

QString styleCss(int index, const PreparedStyle& s)
{
    QString css = QStringLiteral(".s%1{").arg(index);
    css += QStringLiteral("font-family:'%1',sans-serif;font-size:%2;")
               .arg(s.font.family(), pt(s.font.pointSizeF()));
    css += QStringLiteral("line-height:%1;").arg(pt(s.lineHeight));
    if (s.font.bold())
        css += QStringLiteral("font-weight:bold;");
    if (s.font.italic())
        css += QStringLiteral("font-style:italic;");
    if (s.font.underline())
        css += QStringLiteral("text-decoration:underline;");
    css +=
        QStringLiteral("color:%1;").arg(colorCss(s.color.isValid() ? s.color : QColor(Qt::black)));
    if (s.fill.isValid())
        css += QStringLiteral("background:%1;").arg(colorCss(s.fill));
    const Qt::Alignment h = s.align & Qt::AlignHorizontal_Mask;
    css += QStringLiteral("text-align:%1;")
               .arg(h == Qt::AlignHCenter ? QStringLiteral("center")
                    : h == Qt::AlignRight ? QStringLiteral("right")
                                          : QStringLiteral("left"));
    const Qt::Alignment v = s.align & Qt::AlignVertical_Mask;
    css += QStringLiteral("justify-content:%1;")
               .arg(v == Qt::AlignVCenter  ? QStringLiteral("center")
                    : v == Qt::AlignBottom ? QStringLiteral("flex-end")
                                           : QStringLiteral("flex-start"));
    css += QStringLiteral("padding:%1;").arg(pt(s.padding));
    css += borderCss(s);
    css += QLatin1Char('}');
    return css;
}

} // namespace

// One block (div) per page, each object placed at its position; styles are classes. Text is
// escaped; pictures are embedded in the file as data URIs, so the file stands alone.
bool writeHtml(const PreparedReport& given, const QString& path, QString* error)
{
    // Charts go in as pictures.
    const std::optional<PreparedReport> pictured = chartsAsPictures(given);
    const PreparedReport& report = pictured ? *pictured : given;
    // Written beside the target and renamed over it when whole: a failure keeps the old file.
    SaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    const QString title = report.title.isEmpty() ? QStringLiteral("Laporan") : report.title;
    out << "<!DOCTYPE html>\n<html lang=\"ms\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>"
        << escape(title) << "</title>\n<style>\n"
        << "body{background:#e6e6e6;margin:0;padding:12pt 0}\n"
        << ".page{position:relative;background:#fff;margin:0 auto 12pt auto;overflow:hidden;"
           "box-shadow:0 0 4pt #999;page-break-after:always;break-after:page}\n"
        << ".t{position:absolute;box-sizing:border-box;display:flex;flex-direction:column;overflow:"
           "hidden;"
           "white-space:pre}\n"
        << ".b{position:absolute;box-sizing:border-box}\n"
        << "img{position:absolute}\n"
        << "@media print{body{background:none;padding:0}.page{margin:0;box-shadow:none}}\n";
    for (int i = 0; i < report.styles.size(); ++i)
        out << styleCss(i, report.styles.at(i)) << '\n';
    out << "</style>\n</head>\n<body>\n";

    QHash<int, QString> dataUris;
    auto dataUri = [&](int image) -> const QString& {
        if (!dataUris.contains(image)) {
            QByteArray bytes;
            QBuffer buf(&bytes);
            buf.open(QIODevice::WriteOnly);
            report.images.at(image).save(&buf, "PNG");
            dataUris.insert(image, QStringLiteral("data:image/png;base64,") +
                                       QString::fromLatin1(bytes.toBase64()));
        }
        return dataUris[image];
    };

    for (int p = 0; p < report.pageCount(); ++p) {
        const PreparedPage& page = report.pages.at(p);
        const QSizeF size = page.sizePoints();
        out << "<div class=\"page\" id=\"page" << (p + 1) << "\" style=\"width:" << pt(size.width())
            << ";height:" << pt(size.height()) << "\">\n";
        for (const PreparedItem& it : page.items) {
            const PreparedStyle& s = report.styles.at(it.style);
            const QString box = QStringLiteral("left:%1;top:%2;width:%3;height:%4")
                                    .arg(pt(it.rect.left()), pt(it.rect.top()), pt(it.rect.width()),
                                         pt(it.rect.height()));
            switch (it.kind) {
            case PreparedItem::Kind::Text: {
                QStringList lines;
                for (const QString& l : it.lines)
                    lines << escape(l);
                out << "<div class=\"t s" << it.style << "\" style=\"" << box << "\"><span>"
                    << lines.join(QStringLiteral("<br/>")) << "</span></div>\n";
                break;
            }
            case PreparedItem::Kind::Rect: {
                QString css = box + QLatin1Char(';');
                if (s.fill.isValid())
                    css += QStringLiteral("background:%1;").arg(colorCss(s.fill));
                css += borderCss(s);
                out << "<div class=\"b\" style=\"" << css << "\"></div>\n";
                break;
            }
            case PreparedItem::Kind::Line: {
                // A level or upright rule as a thin block of its width.
                const qreal w = qMax<qreal>(s.frameWidth, 0.1);
                QRectF r = it.rect.normalized();
                if (r.height() < r.width())
                    r = QRectF(r.left(), r.top() - w / 2, r.width(), w);
                else
                    r = QRectF(r.left() - w / 2, r.top(), w, r.height());
                out << "<div class=\"b\" style=\"left:" << pt(r.left()) << ";top:" << pt(r.top())
                    << ";width:" << pt(r.width()) << ";height:" << pt(r.height()) << ";background:"
                    << colorCss(s.frameColor.isValid() ? s.frameColor : QColor(Qt::black))
                    << "\"></div>\n";
                break;
            }
            case PreparedItem::Kind::Picture:
                if (it.image >= 0 && it.image < report.images.size())
                    out << "<img alt=\"\" src=\"" << dataUri(it.image) << "\" style=\"" << box
                        << "\"/>\n";
                break;
            case PreparedItem::Kind::Chart:
                break; // made a picture above
            }
        }
        out << "</div>\n";
    }
    out << "</body>\n</html>\n";
    out.flush();
    if (out.status() != QTextStream::Ok || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace markora::reports
