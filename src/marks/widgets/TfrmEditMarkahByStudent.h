#pragma once

#include "marks/widgets/PupilEntryWindow.h"

namespace markora {

// "Edit Markah <test> / Kelas <class>": a school test's marks, pupil by pupil, graded as they
// are typed (Kod, Mata Pelajaran, Markah, Gred).
class TfrmEditMarkahByStudent : public PupilEntryWindow
{
    Q_OBJECT
public:
    TfrmEditMarkahByStudent(const QString& caption, PupilMarksSession& session, PupilSearch& search,
                            Messenger& messenger, QWidget* parent = nullptr)
        : PupilEntryWindow(QStringLiteral("TfrmEditMarkahByStudent"), caption, session, search,
                           messenger, parent)
    {
    }
};

} // namespace markora
