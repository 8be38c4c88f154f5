#pragma once

#include "core/AppServices.h"

#include <functional>

class QWidget;

namespace markora {

class GatePickers;
class ClassPickers;
class SubjectPickers;
class SortPicker;
class LoginDialogs;
class TestFileDialogs;
class PupilDialogs;
class ReportDialogs;
class ResultsDialogs;
class MarksDialogs;
class MaintenanceDialogs;
class ImportDialogs;
namespace reports {
class PreviewPresenter;
}

// The pickers and dialogs the main window's actions show. Tests give scripted ones;
// whatever is left null is the program's own window.
struct MainWindowScreens
{
    // The gate's pickers (test, exam level, the class of a class scope) and the actions'.
    GatePickers* gatePickers = nullptr;
    ClassPickers* classPickers = nullptr;
    SubjectPickers* subjectPickers = nullptr;
    SortPicker* sortPicker = nullptr;
    LoginDialogs* login = nullptr;
    TestFileDialogs* testFiles = nullptr;
    PupilDialogs* pupils = nullptr;
    ReportDialogs* reports = nullptr;
    reports::PreviewPresenter* preview = nullptr;
    ResultsDialogs* results = nullptr;
    MarksDialogs* marks = nullptr;
    MaintenanceDialogs* maintenance = nullptr;
    ImportDialogs* imports = nullptr;

    // Every picker from one object that implements them all (tests' scripted pickers).
    template <class AllPickers> void setPickers(AllPickers& pickers)
    {
        gatePickers = &pickers;
        classPickers = &pickers;
        subjectPickers = &pickers;
        sortPicker = &pickers;
    }
};

// The pickers the actions show, one interface for each kind of choice.
struct ActionPickers
{
    GatePickers& gate; // with the test and exam-level pickers
    ClassPickers& classes;
    SubjectPickers& subjects;
    SortPicker& sort;
};

// What a subsystem's feature gets from the main window when it registers its actions.
struct FeatureContext
{
    AppServices& services;
    ActionPickers pickers;
    const MainWindowScreens& screens;
    QWidget* parent;
    // Puts the main window into the logged-in or logged-out state.
    std::function<void(bool)> setLoggedIn;
};

} // namespace markora
