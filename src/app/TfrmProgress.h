#pragma once

#include "core/Progress.h"

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;

namespace markora {

// "Proses..": a small window without title-bar buttons, shown without modality while a loop
// runs; it repaints as the loop reports (at most every repaintIntervalMs, and at once for a
// new status or a full bar), letting the program's pending window messages run then. Only
// its caller can release it.
class TfrmProgress : public QDialog, public Progress
{
    Q_OBJECT
public:
    explicit TfrmProgress(QWidget* parent = nullptr);

    void setStatus(const QString& text) override;
    void setTotalParts(int total) override;
    void addPart() override;
    void setPercent(int percent) override;
    // Lets pending window messages run when the last repaint is repaintIntervalMs ago.
    void step() override;

    QString statusText() const;
    int barValue() const;
    int barMaximum() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Lets the window repaint: at once when `force`, else at most every repaintIntervalMs.
    void refresh(bool force = false);
    // Sets the bar; it is painted at once when `force`, when it is full, or when the last
    // repaint is repaintIntervalMs ago, so a fast loop is not slowed down by its own window.
    void moveBar(int value, bool force);
    static constexpr qint64 repaintIntervalMs = 15;
    QElapsedTimer m_sinceRepaint;

    QLabel* m_status;
    QProgressBar* m_bar;
    int m_parts = 0;
};

class WindowProgressFactory : public ProgressFactory
{
public:
    explicit WindowProgressFactory(QWidget* parent = nullptr) : m_parent(parent) {}
    std::unique_ptr<Progress> create() override;

private:
    QWidget* m_parent;
};

} // namespace markora
