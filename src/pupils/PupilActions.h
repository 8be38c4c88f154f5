#pragma once

#include "core/AppServices.h"
#include "pupils/PupilSearch.h"

#include <QStringList>

namespace markora {

class ClassPickers;
class PupilDialogs;

// The pupil and class actions of the main window, after the action's gate has passed (the
// access level; acEditProfile has none beyond being logged in). One object lives as long as
// the main window, so the remembered search text of the profile window lasts as long as the
// program.
class PupilActions
{
public:
    PupilActions(AppServices& services, ClassPickers& classes, PupilDialogs& dialogs);

    // acClassSetting: the class window over kelas$.
    void classSetting();
    // acEditProfile: the single-class picker (Cancel ends), then the profile window over the
    // pupils of the chosen class.
    void editProfile();
    // acDeleteProfile: the multi-class picker (Cancel or no class ends silently), the
    // confirmation, then one transaction that deletes every pupil of the chosen classes with
    // the codes bound, and the count. A failed statement or commit rolls back and says so:
    // nothing is deleted and no transaction stays open. Returns the rows deleted, -1 when
    // nothing was.
    int deleteProfile();
    // acChangeClassIndividual and acChangeClassGroup.
    void changeClassIndividual();
    void changeClassGroup();

    const PupilSearch& search() const { return m_search; }

    static QString deleteQuestion();
    static QString transactionFailedMessage(); // the transaction cannot start
    static QString deleteFailedMessage();      // the delete or its commit failed
    static QString deletedMessage(int rows);

private:
    AppServices& m_services;
    ClassPickers& m_classes;
    PupilDialogs& m_dialogs;
    PupilSearch m_search;
};

} // namespace markora
