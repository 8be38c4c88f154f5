#pragma once

#include "marks/MarksDialogs.h"

namespace markora {

// The marks commands show no editing window: the flows run only up to their windows.
class NoMarksWindows : public MarksDialogs
{
public:
    void editBySubject(const QString&, SubjectMarkBuffer&, const std::function<bool()>&) override {}
    void editByPupil(const QString&, PupilMarksSession&, PupilSearch&) override {}
};

} // namespace markora
