#pragma once

#include "testfiles/TestFileDialogs.h"

class QWidget;

namespace markora {

// The test-file windows as the program shows them, modally over `parent`.
class WindowTestFileDialogs : public TestFileDialogs
{
public:
    explicit WindowTestFileDialogs(QWidget* parent = nullptr) : m_parent(parent) {}

    NewTest askNewTest() override;
    std::optional<QStringList> askSubjectsToAdd(const QStringList& listedItems,
                                                const QList<ChoiceItem>& addableItems) override;
    std::optional<QStringList> askSubjectsToRemove(const QList<ChoiceItem>& items) override;
    void editDescriptions(TestDescriptionTable& table) override;

private:
    QWidget* m_parent;
};

} // namespace markora
