#pragma once

#include "core/AppServices.h"

#include <functional>

class QWidget;

namespace markora {

class GatePickers;
class ClassPickers;
class SubjectPickers;
class SortPicker;

// The pickers the actions show, one interface for each kind of choice.
struct ActionPickers
{
    GatePickers& gate; // with the test and exam-level pickers
    ClassPickers& classes;
    SubjectPickers& subjects;
    SortPicker& sort;
};

// What every subsystem's feature gets from the main window when it registers its actions; its
// own dialogs it is given beside this, by the main window, which alone knows every feature.
struct FeatureServices
{
    AppServices& services;
    ActionPickers pickers;
    QWidget* parent;
    // Puts the main window into the logged-in or logged-out state.
    std::function<void(bool)> setLoggedIn;
};

} // namespace markora
