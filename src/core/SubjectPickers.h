#pragma once

#include <optional>
#include <QString>
#include <QStringList>

namespace markora {

struct LoginContext;

// The subject pickers. Each hands back two-digit subject codes ("01") in the picker's list
// order, nullopt on Cancel (the action then ends without a message) and an empty code or list
// when it was confirmed with nothing chosen.
class SubjectPickers
{
public:
    virtual ~SubjectPickers() = default;
    // Several subjects of all subjects.
    virtual std::optional<QStringList> pickSubjects() = 0;
    // One subject of the current test.
    virtual std::optional<QString> pickOneSubject(const LoginContext& context) = 0;
    // Several subjects of the current test.
    virtual std::optional<QStringList> pickSubjectsOfTest(const LoginContext& context) = 0;
};

} // namespace markora
