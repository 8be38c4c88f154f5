#include "pickers/widgets/ProgramPickers.h"

#include "core/LoginContext.h"
#include "core/Messenger.h"
#include "pickers/ClassChoices.h"
#include "pickers/SubjectChoices.h"
#include "pickers/TestChoices.h"
#include "pickers/widgets/TfrmPilihKelas.h"
#include "pickers/widgets/TfrmPilihKelasEx.h"
#include "pickers/widgets/TfrmPilihKelasGroup.h"
#include "pickers/widgets/TfrmPilihKelasKelas.h"
#include "pickers/widgets/TfrmPilihMataPelajaran.h"
#include "pickers/widgets/TfrmPilihMPelEx.h"
#include "pickers/widgets/TfrmPilihPeringkat.h"
#include "pickers/widgets/TfrmPilihSatuMataPelajaran.h"
#include "pickers/widgets/TfrmPilihSusunan.h"
#include "pickers/widgets/TfrmPilihSusunanLimited.h"
#include "pickers/widgets/TfrmPilihUjian.h"

namespace markora {

ProgramPickers::ProgramPickers(Tdata& data, Messenger& messenger, QWidget* parent,
                               DialogRunner runner)
    : m_data(data), m_messenger(messenger), m_parent(parent), m_runner(std::move(runner))
{
}

bool ProgramPickers::run(QDialog& dialog)
{
    const int result = m_runner ? m_runner(dialog) : dialog.exec();
    return result == QDialog::Accepted;
}

std::optional<QString> ProgramPickers::pickClass(const LoginContext& context)
{
    const QList<ChoiceItem> items = ClassChoices::forMarks(m_data, context);
    if (items.isEmpty())
        m_messenger.error(TfrmPilihKelas::emptyMessage());
    TfrmPilihKelasEx dialog(items, m_remembered.markClass, m_parent);
    if (!run(dialog))
        return std::nullopt;
    m_remembered.markClass = dialog.selectedIndex();
    return dialog.chosenCode();
}

std::optional<QString> ProgramPickers::pickAnyClass()
{
    const QList<ChoiceItem> items = ClassChoices::all(m_data);
    if (items.isEmpty())
        m_messenger.error(TfrmPilihKelas::emptyMessage());
    TfrmPilihKelas dialog(items, m_remembered.anyClass, m_parent);
    if (!run(dialog))
        return std::nullopt;
    m_remembered.anyClass = dialog.selectedIndex();
    return dialog.chosenCode();
}

std::optional<ChosenTest> ProgramPickers::pickTest()
{
    TestChoices choices(m_data);
    if (choices.isEmpty())
        m_messenger.error(TfrmPilihUjian::emptyMessage());
    TfrmPilihUjian dialog(std::move(choices), m_remembered.test, m_parent);
    if (!run(dialog))
        return std::nullopt;
    m_remembered.test = dialog.selectedIndex();
    return ChosenTest{dialog.testName(), dialog.description(), dialog.examLevel()};
}

std::optional<ExamLevel> ProgramPickers::pickExamLevel()
{
    TfrmPilihPeringkat dialog(m_remembered.examLevel, m_parent);
    if (!run(dialog))
        return std::nullopt;
    m_remembered.examLevel = dialog.selectedIndex();
    return dialog.examLevel();
}

std::optional<QStringList> ProgramPickers::pickClassGroup(const LoginContext& context)
{
    const QList<ChoiceItem> items = ClassChoices::withPupils(m_data, context);
    if (items.isEmpty())
        m_messenger.error(TfrmPilihKelasGroup::emptyMessage());
    TfrmPilihKelasGroup dialog(items, m_messenger, m_parent);
    if (!run(dialog))
        return std::nullopt;
    return dialog.chosenCodes();
}

std::optional<QStringList> ProgramPickers::pickClassesInTest(const LoginContext& context)
{
    TfrmPilihKelasKelas dialog(ClassChoices::inTest(m_data, context.currentTest), m_messenger,
                               m_parent);
    if (!run(dialog))
        return std::nullopt;
    return dialog.chosenCodes();
}

std::optional<QStringList> ProgramPickers::pickSubjects()
{
    const QList<ChoiceItem> items = SubjectChoices::all(m_data);
    if (items.isEmpty())
        m_messenger.error(TfrmPilihMataPelajaran::emptyMessage());
    TfrmPilihMataPelajaran dialog(items, m_messenger, m_parent);
    if (!run(dialog))
        return std::nullopt;
    return dialog.chosenCodes();
}

std::optional<QString> ProgramPickers::pickOneSubject(const LoginContext& context)
{
    TfrmPilihSatuMataPelajaran dialog(SubjectChoices::knownOfTest(m_data, context.currentTest),
                                      m_remembered.oneSubject, m_parent);
    if (!run(dialog))
        return std::nullopt;
    m_remembered.oneSubject = dialog.selectedIndex();
    return dialog.chosenCode();
}

std::optional<QStringList> ProgramPickers::pickSubjectsOfTest(const LoginContext& context)
{
    TfrmPilihMPelEx dialog(SubjectChoices::everyOfTest(m_data, context.currentTest), m_messenger,
                           m_parent);
    if (!run(dialog))
        return std::nullopt;
    return dialog.chosenCodes();
}

std::optional<SortOrder> ProgramPickers::pickSortOrder()
{
    TfrmPilihSusunanLimited dialog(m_parent);
    if (!run(dialog))
        return std::nullopt;
    return dialog.sortOrder();
}

std::optional<ResultListOrder> ProgramPickers::pickResultListOrder(ExamLevel examLevel)
{
    TfrmPilihSusunan dialog(examLevel, m_parent);
    if (!run(dialog))
        return std::nullopt;
    return dialog.chosenOrder();
}

} // namespace markora
