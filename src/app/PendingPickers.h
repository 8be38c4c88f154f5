#pragma once

#include "core/Pickers.h"

namespace markora {

class Messenger;

// Until the pickers are part of the program, an action that needs one says so and ends.
class PendingPickers : public Pickers
{
public:
    explicit PendingPickers(Messenger& messenger) : m_messenger(messenger) {}
    bool pickClass(LoginContext& context) override;
    bool pickTest(LoginContext& context) override;
    bool pickExamLevel(LoginContext& context) override;
    bool pickAnyClass(LoginContext& context) override;
    std::optional<QStringList> pickClassGroup(const LoginContext& context) override;
    std::optional<QStringList> pickClassesInTest(const LoginContext& context) override;
    std::optional<QStringList> pickSubjects() override;
    std::optional<QString> pickOneSubject(const LoginContext& context) override;
    std::optional<QStringList> pickSubjectsOfTest(const LoginContext& context) override;
    std::optional<QString> pickSortOrder() override;

private:
    bool pending();
    Messenger& m_messenger;
};

} // namespace markora
