#pragma once

// The windows of marks entry answered by a script: each window shown runs the next step
// given, which types into the buffer or moves the session and may press OK (the save); a
// window with no step left is closed without OK. The captions shown are recorded.
#include "marks/MarksDialogs.h"
#include "marks/PupilMarksSession.h"
#include "marks/SubjectMarkBuffer.h"

#include <QList>
#include <QStringList>

namespace markora::test {

class ScriptedMarksDialogs : public MarksDialogs
{
public:
    using SubjectStep = std::function<void(SubjectMarkBuffer&, const std::function<bool()>& save)>;
    using PupilStep = std::function<void(PupilMarksSession&)>;

    void nextSubjectWindow(SubjectStep step) { m_subject << std::move(step); }
    void nextPupilWindow(PupilStep step) { m_pupil << std::move(step); }

    void editBySubject(const QString& caption, SubjectMarkBuffer& buffer,
                       const std::function<bool()>& save) override
    {
        captions << caption;
        if (!m_subject.isEmpty())
            m_subject.takeFirst()(buffer, save);
    }
    void editByPupil(const QString& caption, PupilMarksSession& session, PupilSearch&) override
    {
        captions << caption;
        if (!m_pupil.isEmpty())
            m_pupil.takeFirst()(session);
    }

    QStringList captions;

private:
    QList<SubjectStep> m_subject;
    QList<PupilStep> m_pupil;
};

} // namespace markora::test
