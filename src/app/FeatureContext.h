#pragma once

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
// whatever is left null is the program's own window. The main window hands each feature its
// own dialogs beside the services every feature shares (ui/FeatureServices.h), so only the
// program knows every feature by name.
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

} // namespace markora
