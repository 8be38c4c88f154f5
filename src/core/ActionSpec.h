#pragma once

#include "core/AccessLevel.h"
#include "core/ActionId.h"

#include <QString>

namespace markora {

// One action of the main window, as data: what it is called, where it stands, and which
// checks its gate runs before the action's own steps.
struct ActionSpec
{
    enum class Availability
    {
        LoggedOutOnly,
        Always,
        LoggedIn
    };
    enum class Refusal
    {
        Error,
        Information
    }; // the box of the access-level refusal
    enum class Scope
    {
        None,
        OwnClassOrPicker,  // the mark actions: a class teacher's own class, others pick one
        OwnClassBelowLevel // below `level` a class teacher passes too, for his own class only
    };                     // class scope
    enum class Choice
    {
        None,
        Test,
        ExamLevel
    }; // what is chosen before the action
    enum class ExamRule
    {
        None,
        BeforeGuard,
        AfterGuard
    }; // refusal of exam level 2

    ActionId id{};
    QString name; // actionName(id)
    QString caption;
    QString hint;
    QString shortcut; // empty: none
    QString menu;     // "Sistem", "Peperiksaan", "Laporan", "Selenggara", "Bantuan"
    Availability availability = Availability::LoggedIn;
    AccessLevel level = AccessLevel::None; // lowest level allowed; None: no access-level step
    Refusal refusal = Refusal::Error;
    Scope scope = Scope::None;
    Choice choice = Choice::None;
    ExamRule examRule = ExamRule::None;
    QString examRefusal;     // the text of the exam-level refusal
    bool appendTest = false; // the current test is appended to that text
    bool guard = false;      // the results-processed guard
    bool toolbar = false;
    bool distribution = false; // reached through the distribution submenu and button
};

} // namespace markora
