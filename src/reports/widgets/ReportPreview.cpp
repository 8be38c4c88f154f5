#include "reports/widgets/ReportPreview.h"

#include "core/Messenger.h"
#include "core/OutputPath.h"
#include "reports/ReportExport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPaintEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStandardPaths>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace markora::reports {

// ---------------------------------------------------------------- PageView

PageView::PageView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setObjectName(QStringLiteral("pageView"));
}

void PageView::setReport(const PreparedReport* report)
{
    m_report = report;
    m_renderer = report ? std::make_unique<PageRenderer>(*report) : nullptr;
    m_highlight.reset();
    relayout();
}

qreal PageView::pixelsPerPoint() const
{
    return PageRenderer::scaleFor(logicalDpiX(), m_zoom);
}

void PageView::setZoom(qreal zoom)
{
    m_zoom = qBound<qreal>(0.05, zoom, 10.0);
    relayout();
}

void PageView::relayout()
{
    m_tops.clear();
    m_widest = 0;
    int y = Gap;
    const qreal k = pixelsPerPoint();
    if (m_report) {
        for (const PreparedPage& p : m_report->pages) {
            const QSizeF s = p.sizePoints() * k;
            m_tops.push_back(y);
            y += qCeil(s.height()) + Gap;
            m_widest = qMax(m_widest, qCeil(s.width()));
        }
    }
    setFixedSize(m_widest + 2 * Gap, qMax(y, 2 * Gap));
    update();
}

QRect PageView::pageRect(int page) const
{
    if (!m_report || page < 0 || page >= m_tops.size())
        return {};
    const QSizeF s = m_report->pages.at(page).sizePoints() * pixelsPerPoint();
    const int w = qCeil(s.width());
    return QRect((width() - w) / 2, m_tops.at(page), w, qCeil(s.height()));
}

int PageView::pageAt(int y) const
{
    int page = 0;
    for (int i = 0; i < m_tops.size(); ++i)
        if (m_tops.at(i) <= y)
            page = i;
    return page;
}

QRect PageView::itemRect(int page, int item) const
{
    if (!m_report || page < 0 || page >= m_report->pages.size() || item < 0 ||
        item >= m_report->pages.at(page).items.size())
        return {};
    const qreal k = pixelsPerPoint();
    const QRectF r = m_report->pages.at(page).items.at(item).rect;
    const QRect pr = pageRect(page);
    return QRectF(pr.left() + r.left() * k, pr.top() + r.top() * k, r.width() * k, r.height() * k)
        .toAlignedRect();
}

void PageView::setHighlight(std::optional<PreparedReport::Match> match)
{
    m_highlight = match;
    update();
}

void PageView::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.fillRect(event->rect(), palette().color(QPalette::Dark));
    if (!m_report)
        return;
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal k = pixelsPerPoint();
    for (int i = 0; i < m_tops.size(); ++i) {
        const QRect pr = pageRect(i);
        if (!pr.adjusted(-4, -4, 4, 4).intersects(event->rect()))
            continue;
        p.fillRect(pr.translated(3, 3), QColor(0, 0, 0, 60));
        p.fillRect(pr, Qt::white);
        p.save();
        p.setClipRect(pr);
        p.translate(pr.topLeft());
        m_renderer->render(p, i, k);
        p.restore();
        if (m_highlight && m_highlight->page == i) {
            const QRect hr = itemRect(i, m_highlight->item).adjusted(-2, -2, 2, 2);
            p.fillRect(hr, QColor(255, 220, 0, 90));
            p.setPen(QPen(QColor(230, 120, 0), 2));
            p.setBrush(Qt::NoBrush);
            p.drawRect(hr);
        }
    }
}

// ---------------------------------------------------------------- ReportPreview

ReportPreview::ReportPreview(ReportEngine& engine, QWidget* parent)
    : QDialog(parent), m_engine(engine)
{
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(engine.prepared().title.isEmpty()
                       ? QStringLiteral("Pratonton laporan")
                       : QStringLiteral("Pratonton laporan - %1").arg(engine.prepared().title));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    resize(1000, 760);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(4);
    m_zoom = new QComboBox(this);
    m_zoom->setObjectName(QStringLiteral("cbZoom"));
    m_zoom->setToolTip(QStringLiteral("Zum"));
    m_zoom->addItem(QStringLiteral("Seluruh muka surat"));
    m_zoom->addItem(QStringLiteral("Lebar muka surat"));
    for (int p : zoomPercents())
        m_zoom->addItem(QStringLiteral("%1%").arg(p), p);
    m_zoom->setCurrentIndex(2 + int(zoomPercents().indexOf(100)));
    auto* zoomLabel = new QLabel(QStringLiteral("Zum:"), this);
    zoomLabel->setBuddy(m_zoom);
    bar->addWidget(zoomLabel);
    bar->addWidget(m_zoom);
    bar->addSpacing(8);

    QStyle* st = style();
    QToolButton* first = button(QStringLiteral("btnFirst"), QStringLiteral("Pertama"),
                                st->standardIcon(QStyle::SP_MediaSkipBackward));
    QToolButton* prior = button(QStringLiteral("btnPrior"), QStringLiteral("Sebelum"),
                                st->standardIcon(QStyle::SP_MediaSeekBackward));
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("lblPage"));
    QToolButton* next = button(QStringLiteral("btnNext"), QStringLiteral("Berikut"),
                               st->standardIcon(QStyle::SP_MediaSeekForward));
    QToolButton* last = button(QStringLiteral("btnLast"), QStringLiteral("Akhir"),
                               st->standardIcon(QStyle::SP_MediaSkipForward));
    for (QToolButton* b : {first, prior, next, last})
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->addWidget(first);
    bar->addWidget(prior);
    bar->addWidget(m_pageLabel);
    bar->addWidget(next);
    bar->addWidget(last);
    bar->addSpacing(8);

    QToolButton* saveBtn = button(QStringLiteral("btnSave"), QStringLiteral("Simpan"),
                                  st->standardIcon(QStyle::SP_DialogSaveButton));
    QToolButton* printBtn = button(QStringLiteral("btnPrint"), QStringLiteral("Cetak"),
                                   st->standardIcon(QStyle::SP_FileDialogDetailedView));
    QToolButton* setupBtn =
        button(QStringLiteral("btnPageSetup"), QStringLiteral("Tetapan muka surat"),
               st->standardIcon(QStyle::SP_FileDialogInfoView));
    bar->addWidget(saveBtn);
    bar->addWidget(printBtn);
    bar->addWidget(setupBtn);
    bar->addSpacing(8);

    m_find = new QLineEdit(this);
    m_find->setObjectName(QStringLiteral("edFind"));
    m_find->setPlaceholderText(QStringLiteral("Teks dicari"));
    m_find->setClearButtonEnabled(true);
    m_find->setMaximumWidth(220);
    QToolButton* findBtn = button(QStringLiteral("btnFind"), QStringLiteral("Cari"),
                                  st->standardIcon(QStyle::SP_FileDialogContentsView));
    bar->addWidget(m_find);
    bar->addWidget(findBtn);
    bar->addStretch(1);
    QToolButton* exitBtn = button(QStringLiteral("btnExit"), QStringLiteral("Keluar"),
                                  st->standardIcon(QStyle::SP_DialogCloseButton));
    bar->addWidget(exitBtn);

    m_view = new PageView;
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrollPages"));
    m_scroll->setWidget(m_view);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    connect(m_zoom, &QComboBox::currentIndexChanged, this, &ReportPreview::zoomChosen);
    connect(first, &QToolButton::clicked, this, [this] { goToPage(0); });
    connect(prior, &QToolButton::clicked, this, [this] { goToPage(currentPage() - 1); });
    connect(next, &QToolButton::clicked, this, [this] { goToPage(currentPage() + 1); });
    connect(last, &QToolButton::clicked, this, [this] { goToPage(report().pageCount() - 1); });
    connect(saveBtn, &QToolButton::clicked, this, &ReportPreview::save);
    connect(printBtn, &QToolButton::clicked, this, &ReportPreview::print);
    connect(setupBtn, &QToolButton::clicked, this, &ReportPreview::pageSetup);
    connect(findBtn, &QToolButton::clicked, this, &ReportPreview::findNext);
    connect(m_find, &QLineEdit::returnPressed, this, &ReportPreview::findNext);
    connect(m_find, &QLineEdit::textChanged, this, [this] {
        m_match.reset();
        m_view->setHighlight(std::nullopt);
    });
    connect(exitBtn, &QToolButton::clicked, this, &ReportPreview::accept);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &ReportPreview::scrolled);
    auto* findKey = new QShortcut(QKeySequence::Find, this);
    connect(findKey, &QShortcut::activated, this, [this] {
        m_find->setFocus();
        m_find->selectAll();
    });

    reportChanged();
}

ReportPreview::~ReportPreview() = default;

QToolButton* ReportPreview::button(const QString& name, const QString& text, const QIcon& icon)
{
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(text);
    b->setIcon(icon);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    return b;
}

void ReportPreview::reportChanged()
{
    m_match.reset();
    m_view->setReport(&m_engine.prepared());
    applyZoom();
    updatePageLabel();
}

qreal ReportPreview::zoom() const
{
    return m_view->zoom();
}

void ReportPreview::zoomChosen(int index)
{
    if (index == 0)
        m_zoomMode = ZoomMode::WholePage;
    else if (index == 1)
        m_zoomMode = ZoomMode::PageWidth;
    else {
        m_zoomMode = ZoomMode::Percent;
        m_percent = m_zoom->itemData(index).toInt();
    }
    applyZoom();
}

void ReportPreview::applyZoom()
{
    const int page = currentPage();
    qreal z = m_percent / 100.0;
    if (m_zoomMode != ZoomMode::Percent && !report().isEmpty()) {
        const QSizeF pt = report().pages.at(qBound(0, page, report().pageCount() - 1)).sizePoints();
        const qreal perPoint = PageRenderer::scaleFor(m_view->logicalDpiX());
        const QSize room =
            m_scroll->viewport()->size() - QSize(2 * PageView::Gap, 2 * PageView::Gap);
        const qreal byWidth = room.width() / (pt.width() * perPoint);
        const qreal byHeight = room.height() / (pt.height() * perPoint);
        z = m_zoomMode == ZoomMode::PageWidth ? byWidth : qMin(byWidth, byHeight);
    }
    m_view->setZoom(z);
    goToPage(page);
}

void ReportPreview::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (m_zoomMode != ZoomMode::Percent)
        applyZoom();
}

int ReportPreview::currentPage() const
{
    return report().isEmpty() ? 0 : qBound(0, m_page, report().pageCount() - 1);
}

void ReportPreview::scrolled()
{
    if (m_moving || report().isEmpty())
        return;
    // The page whose area reaches the top of the window (the gap above a page belongs to it).
    m_page = m_view->pageAt(m_scroll->verticalScrollBar()->value() + PageView::Gap);
    updatePageLabel();
}

void ReportPreview::goToPage(int page)
{
    if (report().isEmpty())
        return;
    // The last pages cannot all come to the top of the window: the counter keeps the page
    // asked for.
    m_page = qBound(0, page, report().pageCount() - 1);
    m_moving = true;
    m_scroll->verticalScrollBar()->setValue(m_view->pageRect(m_page).top() - PageView::Gap);
    m_moving = false;
    updatePageLabel();
}

void ReportPreview::updatePageLabel()
{
    const int n = report().pageCount();
    m_pageLabel->setText(
        n == 0 ? QStringLiteral("Tiada muka surat")
               : QStringLiteral("Muka surat %1 daripada %2").arg(currentPage() + 1).arg(n));
}

void ReportPreview::findNext()
{
    const QString needle = m_find->text();
    if (needle.isEmpty()) {
        m_find->setFocus();
        return;
    }
    const auto match = report().findNext(needle, m_match);
    if (!match) {
        m_match.reset();
        m_view->setHighlight(std::nullopt);
        m_engine.messenger().information(QStringLiteral("Teks \"%1\" tidak dijumpai.").arg(needle));
        return;
    }
    m_match = match;
    m_view->setHighlight(match);
    // The match comes to the middle of the window.
    const QRect r = m_view->itemRect(match->page, match->item);
    m_scroll->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 40, 0);
    m_moving = true;
    m_scroll->verticalScrollBar()->setValue(r.center().y() - m_scroll->viewport()->height() / 2);
    m_moving = false;
    m_page = match->page;
    updatePageLabel();
}

QPageLayout ReportPreview::currentLayout() const
{
    if (m_engine.pageSetup())
        return *m_engine.pageSetup();
    if (report().isEmpty())
        return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                           QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    const PreparedPage& p = report().pages.first();
    return QPageLayout(p.pageSize, p.orientation, p.margins, QPageLayout::Millimeter);
}

void ReportPreview::pageSetup()
{
    QPageLayout layout = currentLayout();
    bool accepted = false;
    if (m_pageSetupChooser)
        accepted = m_pageSetupChooser(layout);
    else {
        QPrinter printer;
        printer.setPageLayout(layout);
        QPageSetupDialog dialog(&printer, this);
        accepted = dialog.exec() == QDialog::Accepted;
        if (accepted)
            layout = printer.pageLayout();
    }
    if (!accepted)
        return;
    layout.setUnits(QPageLayout::Millimeter);
    m_engine.setPageSetup(layout);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_engine.prepare();
    QApplication::restoreOverrideCursor();
    reportChanged();
    goToPage(0);
}

void ReportPreview::save()
{
    QString filter;
    QString path;
    if (m_saveChooser)
        path = m_saveChooser(&filter);
    else {
        if (m_lastFolder.isEmpty())
            m_lastFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        path = QFileDialog::getSaveFileName(this, QStringLiteral("Simpan laporan"), m_lastFolder,
                                            exportFileFilter(), &filter);
    }
    if (path.isEmpty())
        return;
    std::optional<ExportFormat> format = exportFormatForPath(path);
    if (!format) {
        // No known ending: the chosen filter decides, and its ending is added.
        format = exportFormatForFilter(filter);
        if (format)
            path += QLatin1Char('.') + exportFormatInfo(*format).extension;
    }
    m_lastFolder = QFileInfo(path).absolutePath();
    if (const QString refused = OutputPath::refusal(path); !refused.isEmpty()) {
        m_engine.messenger().error(refused);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    const bool ok = format && exportReport(report(), *format, path, &error);
    QApplication::restoreOverrideCursor();
    // The message comes after the busy cursor is gone; the preview stays open.
    if (!format)
        m_engine.messenger().error(
            QStringLiteral(
                "Jenis fail tidak dikenali:\r\n%1\r\nGunakan pdf, xlsx, htm, txt atau rtf.")
                .arg(QDir::toNativeSeparators(path)));
    else if (!ok)
        m_engine.messenger().error(QStringLiteral("Fail tidak dapat ditulis:\r\n%1\r\n%2")
                                       .arg(QDir::toNativeSeparators(path), error));
    else
        m_engine.messenger().information(exportFormatInfo(*format).doneMessage);
}

void ReportPreview::print()
{
    if (report().isEmpty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setDocName(report().title.isEmpty() ? QStringLiteral("Laporan") : report().title);
    printer.setPageLayout(report().pages.first().layout());
    printer.setFromTo(1, report().pageCount());
    bool accepted = false;
    if (m_printSetup)
        accepted = m_printSetup(printer);
    else {
        QPrintDialog dialog(&printer, this);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        dialog.setMinMax(1, report().pageCount());
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (!accepted)
        return;
    int from = 1, to = report().pageCount();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = qMax(1, printer.fromPage());
        to = qMin(report().pageCount(), printer.toPage() > 0 ? printer.toPage() : to);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    printer.setPageLayout(report().pages.at(from - 1).layout());
    QPainter painter;
    if (painter.begin(&printer)) {
        PageRenderer renderer(report());
        const qreal k = PageRenderer::scaleFor(printer.resolution());
        for (int i = from - 1; i < to; ++i) {
            if (i > from - 1) {
                const QPageLayout l = report().pages.at(i).layout();
                if (!l.isEquivalentTo(printer.pageLayout()))
                    printer.setPageLayout(l);
                printer.newPage();
            }
            renderer.render(painter, i, k);
        }
        painter.end();
    }
    QApplication::restoreOverrideCursor();
}

// ---------------------------------------------------------------- presenters

void ModalPreviewPresenter::present(ReportEngine& engine)
{
    ReportPreview preview(engine, m_parent);
    preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
    preview.exec();
}

} // namespace markora::reports
