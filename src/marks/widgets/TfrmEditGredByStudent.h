#pragma once

#include "marks/widgets/PupilEntryWindow.h"

namespace markora {

// "Edit Gred <test> / Kelas <class>": the real examination's grades, pupil by pupil (Kod,
// Mata Pelajaran, Gred; A to E, R and T).
class TfrmEditGredByStudent : public PupilEntryWindow
{
    Q_OBJECT
public:
    TfrmEditGredByStudent(const QString& caption, PupilMarksSession& session, PupilSearch& search,
                          Messenger& messenger, QWidget* parent = nullptr)
        : PupilEntryWindow(QStringLiteral("TfrmEditGredByStudent"), caption, session, search,
                           messenger, parent)
    {
    }
};

} // namespace markora
