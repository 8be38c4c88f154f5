#pragma once

#include "pupils/PupilSearch.h"
#include "ui/StandardDialog.h"

class QLabel;
class QToolButton;

namespace markora {

class MarkGrid;
class Messenger;
class PupilMarksSession;
class PupilSubjectsModel;

// What the two windows of entry by pupil share: the current pupil ("Nama Murid", "No Sijil
// Lahir"), "Cari", the navigator over the class's pupils, the grid of his subjects and OK.
// Every move of the pupil list (navigator, "Cari", OK, and the grid's Page Down, Ctrl+Enter,
// Page Up and Enter on the last subject) saves the current pupil first, through the session;
// when that cannot be done the window stays on him. OK closes the window once the pupil is
// saved. Closing it otherwise (close box, Alt+F4, Esc) with his marks or grades changed asks
// savePrompt(): Ya saves as OK does, Tidak closes without saving him, Batal stays; without
// changes it closes at once.
class PupilEntryWindow : public StandardDialog
{
    Q_OBJECT
public:
    QLabel* lblNamaMurid() const { return m_name; }
    QLabel* lblNoSijilLahir() const { return m_birth; }
    QPushButton* btnCari() const { return m_search; }
    MarkGrid* RzDBGrid1() const { return m_grid; }
    PupilSubjectsModel* model() const { return m_model; }
    QToolButton* navButton(int i) const { return m_nav[i]; } // first, previous, next, last

    void setInputBox(PupilSearch::InputBox inputBox) { m_inputBox = std::move(inputBox); }
    PupilSearch::Outcome RzButton3Click(); // "Cari"
    void moveTo(int index);

    static QString savePrompt() { return QStringLiteral("Simpan markah yang telah diubah?"); }

public Q_SLOTS:
    void reject() override; // also the close box, Alt+F4 and Esc

protected:
    PupilEntryWindow(const QString& objectName, const QString& caption, PupilMarksSession& session,
                     PupilSearch& search, Messenger& messenger, QWidget* parent);
    void confirm() override;

private:
    void showPupil();
    // Stores a mark still in its editor. False when the rule refused it (its message shown):
    // the pupil list does not move.
    bool storeOpenEditor();
    // After a move that could not save: the user is put into the cell of the wrong mark.
    void showRefusedMark();

    PupilMarksSession& m_session;
    PupilSearch& m_searchState;
    Messenger& m_messenger;
    PupilSearch::InputBox m_inputBox;
    QLabel* m_name = nullptr;
    QLabel* m_birth = nullptr;
    QPushButton* m_search = nullptr;
    QToolButton* m_nav[4] = {};
    MarkGrid* m_grid = nullptr;
    PupilSubjectsModel* m_model = nullptr;
};

} // namespace markora
