#pragma once

namespace core {

// Where a long operation shows how far it has got: the main window's progress
// bar in the program, nothing or a recorder in tests.
class Progress
{
public:
    virtual ~Progress() = default;

    virtual void start(int maximum) = 0; // shows the bar, empty
    virtual void advance(int value) = 0;
    virtual void finish() = 0; // hides the bar
};

// Shows the bar for the lifetime of the object; hides it however the operation ends.
class ProgressRun
{
public:
    ProgressRun(Progress* progress, int maximum) : m_progress(progress)
    {
        if (m_progress)
            m_progress->start(maximum);
    }
    ~ProgressRun()
    {
        if (m_progress)
            m_progress->finish();
    }
    ProgressRun(const ProgressRun&) = delete;
    ProgressRun& operator=(const ProgressRun&) = delete;

    void advance(int value)
    {
        if (m_progress)
            m_progress->advance(value);
    }

private:
    Progress* m_progress;
};

} // namespace core
