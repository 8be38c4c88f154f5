#pragma once

#include "marks/MarksDialogs.h"

#include <Qt>

class QWidget;

namespace markora {

class Messenger;

// The program's windows of marks entry. The grid window of entry by subject opens in the
// state (normal, maximised, minimised) the last one was left in, for as long as the program
// runs.
class WindowMarksDialogs : public MarksDialogs
{
public:
    WindowMarksDialogs(QWidget* parent, Messenger& messenger)
        : m_parent(parent), m_messenger(messenger)
    {
    }

    void editBySubject(const QString& caption, SubjectMarkBuffer& buffer,
                       const std::function<bool()>& save) override;
    void editByPupil(const QString& caption, PupilMarksSession& session,
                     PupilSearch& search) override;

    Qt::WindowStates rememberedState() const { return m_state; }

private:
    QWidget* m_parent;
    Messenger& m_messenger;
    Qt::WindowStates m_state = Qt::WindowNoState;
};

} // namespace markora
