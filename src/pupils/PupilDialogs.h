#pragma once

namespace markora {

class ClassTable;
class GroupClassChange;
class IndividualClassChange;
class PupilSearch;
class PupilTable;

// The windows of the pupil actions, as their flows see them: each shows its table object or
// state and passes on what the user does; the rules live in what it is given. The program
// shows the windows modally; tests answer from a script.
class PupilDialogs
{
public:
    virtual ~PupilDialogs() = default;

    // TfrmEditKelas over the open class table. Whatever is still unstored when it returns is
    // dropped when the caller closes the table.
    virtual void editClasses(ClassTable& table) = 0;
    // TfrmProfilMurid over the pupil table, open and filtered to the chosen class. "Cari"
    // runs the search. The window closes through PupilTable::unfilterAndClose(), so a pending
    // changed pupil is stored through the rules; when they refuse it, the window stays open.
    virtual void editProfiles(PupilTable& table, PupilSearch& search) = 0;
    // TfrmUbahKelasMuridIndividu over the loaded copy: "OK" runs apply() and closes, "Batal"
    // closes without writing.
    virtual void changeClassesIndividually(IndividualClassChange& change) = 0;
    // TfrmUbahKelasMurid over the created lists: "Map Kelas", "Refresh" and "Ubah" run map(),
    // refresh() and apply(); the close box ends it.
    virtual void changeClassesByGroup(GroupClassChange& change) = 0;
};

} // namespace markora
