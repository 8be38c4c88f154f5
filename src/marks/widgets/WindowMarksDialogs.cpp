#include "marks/widgets/WindowMarksDialogs.h"

#include "marks/PupilMarksSession.h"
#include "marks/widgets/TfrmEditGredByStudent.h"
#include "marks/widgets/TfrmEditMarkahByStudent.h"
#include "marks/widgets/TfrmEditMarkahBySubject.h"

namespace markora {

void WindowMarksDialogs::editBySubject(const QString& caption, SubjectMarkBuffer& buffer,
                                       const std::function<bool()>& save)
{
    TfrmEditMarkahBySubject window(caption, buffer, m_messenger, save, m_parent);
    window.setWindowState(m_state);
    window.exec();
    m_state = window.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized);
}

void WindowMarksDialogs::editByPupil(const QString& caption, PupilMarksSession& session,
                                     PupilSearch& search)
{
    if (session.buffer().kind() == PupilSubjectBuffer::Kind::Grades) {
        TfrmEditGredByStudent window(caption, session, search, m_messenger, m_parent);
        window.exec();
    } else {
        TfrmEditMarkahByStudent window(caption, session, search, m_messenger, m_parent);
        window.exec();
    }
}

} // namespace markora
