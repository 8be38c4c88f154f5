#pragma once

#include <functional>
#include <QString>

namespace markora {

class PupilMarksSession;
class PupilSearch;
class SubjectMarkBuffer;

// The windows of marks entry, as the flows see them. The program shows the real windows;
// tests answer with a script.
class MarksDialogs
{
public:
    virtual ~MarksDialogs() = default;
    // The class's marks of one subject, typed into `buffer`. `save` writes them and says
    // whether it succeeded; the window closes only after a successful save (or without OK).
    virtual void editBySubject(const QString& caption, SubjectMarkBuffer& buffer,
                               const std::function<bool()>& save) = 0;
    // The class's pupils one by one; the session saves each pupil it leaves.
    virtual void editByPupil(const QString& caption, PupilMarksSession& session,
                             PupilSearch& search) = 0;
};

} // namespace markora
