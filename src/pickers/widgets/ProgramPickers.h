#pragma once

#include "core/ClassPickers.h"
#include "core/GatePickers.h"
#include "core/SortPicker.h"
#include "core/SubjectPickers.h"

#include <functional>

class QDialog;
class QWidget;

namespace markora {

class Messenger;
class Tdata;

// The program's pickers: each call loads what its window offers from the data module, says
// so through the messenger when a window that needs items has none, then builds the window
// over those items, shows it modally over `parent` and reads its result. The items confirmed last
// in the test picker, the exam-level picker, the two single-class pickers and the single-subject
// picker are remembered (each on its own, 0 at start) for as long as this object lives, which is
// the program's lifetime. The pickers write nothing into the login context.
class ProgramPickers : public GatePickers,
                       public ClassPickers,
                       public SubjectPickers,
                       public SortPicker
{
public:
    // Shows a window modally and returns its result (QDialog::Accepted or Rejected). The
    // program uses QDialog::exec; a test answers the window itself.
    using DialogRunner = std::function<int(QDialog&)>;

    ProgramPickers(Tdata& data, Messenger& messenger, QWidget* parent, DialogRunner runner = {});

    std::optional<QString> pickClass(const LoginContext& context) override;
    std::optional<ChosenTest> pickTest() override;
    std::optional<ExamLevel> pickExamLevel() override;
    std::optional<QString> pickAnyClass() override;
    std::optional<QStringList> pickClassGroup(const LoginContext& context) override;
    std::optional<QStringList> pickClassesInTest(const LoginContext& context) override;
    std::optional<QStringList> pickSubjects() override;
    std::optional<QString> pickOneSubject(const LoginContext& context) override;
    std::optional<QStringList> pickSubjectsOfTest(const LoginContext& context) override;
    std::optional<SortOrder> pickSortOrder() override;
    std::optional<ResultListOrder> pickResultListOrder(ExamLevel examLevel) override;

    struct Remembered
    {
        int test = 0;
        int examLevel = 0; // TfrmPilihPeringkat
        int anyClass = 0;  // TfrmPilihKelas
        int markClass = 0; // TfrmPilihKelasEx
        int oneSubject = 0;
    };
    const Remembered& remembered() const { return m_remembered; }

private:
    bool run(QDialog& dialog);

    Tdata& m_data;
    Messenger& m_messenger;
    QWidget* m_parent;
    DialogRunner m_runner;
    Remembered m_remembered;
};

} // namespace markora
