#pragma once

namespace markora {

// The program-wide busy cursor. The program sets the screen cursor; the command-line tool
// and tests use the counting default.
class CursorControl
{
public:
    virtual ~CursorControl() = default;
    virtual void busy() { ++m_depth; }
    virtual void normal()
    {
        if (m_depth > 0)
            --m_depth;
    }
    int depth() const { return m_depth; }

protected:
    int m_depth = 0;
};

// Shows the busy cursor for the lifetime of the guard and restores it on every path.
class BusyCursor
{
public:
    explicit BusyCursor(CursorControl& cursor) : m_cursor(cursor) { m_cursor.busy(); }
    ~BusyCursor() { release(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

    void release()
    {
        if (m_active) {
            m_active = false;
            m_cursor.normal();
        }
    }
    // Shows the busy cursor again after release().
    void acquire()
    {
        if (!m_active) {
            m_active = true;
            m_cursor.busy();
        }
    }

private:
    CursorControl& m_cursor;
    bool m_active = true;
};

} // namespace markora
