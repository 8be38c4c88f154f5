#pragma once

#include "core/AccessLevel.h"
#include "core/ExamLevel.h"

#include <optional>
#include <QString>

namespace markora {

// Who is logged in, and what was chosen last. One instance lives as long as the program and
// is never cleared: a logout keeps every field; a login overwrites the four user fields.
// The password is never kept here.
struct LoginContext
{
    QString loginName;                           // at most 8 characters
    AccessLevel accessLevel = AccessLevel::None; // None before the first login
    QString userClass;   // class code of a class teacher, at most 4 characters
    QString userDarjah;  // Darjah of a supervisor, 1 character
    QString chosenClass; // at most 4 characters
    QString currentTest;
    QString currentTestDescription;
    std::optional<ExamLevel> examLevel; // none before any choice
    QString chosenSubject;              // at most 4 characters
    // Set by the gate of every action: true when the user chose to print from the current
    // test's results although they are out of date (the pages then say so).
    bool printingStale = false;

    static QString levelName(int level); // "Semua Orang" .. "Administrator"
    static constexpr int lowestLevel = 1;
    static constexpr int highestLevel = 5;
};

} // namespace markora
