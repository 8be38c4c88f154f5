#pragma once

#include <memory>
#include <QString>

namespace markora {

// Rows done as a whole percentage of all rows, rounded to the nearest whole number.
int percentDone(qint64 done, qint64 total);

// The progress of a long loop over rows. The program shows a small window that repaints as
// the loop goes; the command-line tool and tests record. While any progress object exists the
// program starts no other action (see running()).
//
// A loop never runs the program's pending window messages itself (it may hold a transaction
// open): it calls step() once per row or block, and the window decides when to let them run.
class Progress
{
public:
    Progress();
    virtual ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    virtual void setStatus(const QString& text) = 0;
    // By parts: set the total once, then one part per item done.
    virtual void setTotalParts(int total) = 0;
    virtual void addPart() = 0;
    // By percentage, 0 to 100.
    virtual void setPercent(int percent) = 0;
    // One step of the loop (a row computed, a block written), whether or not anything shown
    // changed. The program's window lets pending window messages run here, at most every few
    // milliseconds, so that it repaints and stays responsive; elsewhere nothing happens.
    virtual void step() {}

    // Convenience for the percentage callers: after row `done` of `total`.
    void rowDone(qint64 done, qint64 total) { setPercent(percentDone(done, total)); }

    static bool running();

private:
    static int s_active;
};

class ProgressFactory
{
public:
    virtual ~ProgressFactory() = default;
    virtual std::unique_ptr<Progress> create() = 0;
};

// Keeps what was shown; no window. Used by the command-line tool and by tests.
class RecordingProgress : public Progress
{
public:
    void setStatus(const QString& text) override
    {
        status = text;
        statuses.push_back(text);
    }
    void setTotalParts(int total) override
    {
        totalParts = total;
        partsDone = 0;
    }
    void addPart() override { ++partsDone; }
    void setPercent(int p) override
    {
        percent = p;
        percents.push_back(p);
    }
    void step() override { ++steps; }

    QString status;
    std::vector<QString> statuses;
    int totalParts = 0;
    int partsDone = 0;
    int percent = 0;
    std::vector<int> percents;
    int steps = 0;
};

class RecordingProgressFactory : public ProgressFactory
{
public:
    std::unique_ptr<Progress> create() override
    {
        auto p = std::make_unique<RecordingProgress>();
        last = p.get();
        ++created;
        return p;
    }
    RecordingProgress* last = nullptr; // valid while the caller holds it
    int created = 0;
};

} // namespace markora
