#include "app/TfrmProgress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace markora {

TfrmProgress::TfrmProgress(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("TfrmProgress"));
    setWindowTitle(QStringLiteral("Proses.."));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* fixed = new QLabel(QStringLiteral("Memproses"), this);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    row->addWidget(fixed);
    row->addWidget(m_status, 1);
    layout->addLayout(row);
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setMinimumWidth(320);
    layout->addWidget(m_bar);
    setFixedSize(sizeHint());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmProgress::setStatus(const QString& text)
{
    m_status->setText(text);
    refresh(true);
}

void TfrmProgress::setTotalParts(int total)
{
    m_parts = 0;
    m_bar->setRange(0, qMax(total, 1));
    moveBar(0, true);
}

void TfrmProgress::addPart()
{
    moveBar(qMin(++m_parts, m_bar->maximum()), false);
}

void TfrmProgress::setPercent(int percent)
{
    if (m_bar->maximum() != 100)
        m_bar->setRange(0, 100);
    const int p = qBound(0, percent, 100);
    if (p == m_bar->value())
        return; // nothing new to paint
    moveBar(p, false);
}

void TfrmProgress::moveBar(int value, bool force)
{
    // The bar paints itself at once when its value changes; between repaints that are due
    // it only takes the value, and the next repaint shows it.
    const bool due = force || value >= m_bar->maximum() || !m_sinceRepaint.isValid() ||
                     m_sinceRepaint.elapsed() >= repaintIntervalMs;
    m_bar->setUpdatesEnabled(due);
    m_bar->setValue(value);
    if (due)
        refresh(true);
}

void TfrmProgress::step()
{
    refresh(false);
}

QString TfrmProgress::statusText() const
{
    return m_status->text();
}
int TfrmProgress::barValue() const
{
    return m_bar->value();
}
int TfrmProgress::barMaximum() const
{
    return m_bar->maximum();
}

void TfrmProgress::refresh(bool force)
{
    // Let the window repaint (and the program stay responsive) as the bar moves.
    if (!force && m_sinceRepaint.isValid() && m_sinceRepaint.elapsed() < repaintIntervalMs)
        return;
    m_sinceRepaint.restart();
    m_bar->setUpdatesEnabled(true);
    QCoreApplication::processEvents();
}

void TfrmProgress::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

void TfrmProgress::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        return; // Escape would close a dialog
    QDialog::keyPressEvent(event);
}

std::unique_ptr<Progress> WindowProgressFactory::create()
{
    auto window = std::make_unique<TfrmProgress>(m_parent);
    window->show();
    window->setStatus(QString());
    return window;
}

} // namespace markora
