#pragma once

#include "ui/StandardDialog.h"

class QComboBox;
class QListWidget;
class QPushButton;

namespace markora {

class Messenger;
class RankingSettingEditor;

// "Setting Kedudukan": "Tambah" and "Reset" on top; the criteria not chosen (left) and the
// chosen ones in priority order (right) side by side, each led by its "//" heading drawn as
// a group heading; the compulsory subject's drop-down; "OK" (default). The state and every
// rule live in RankingSettingEditor; the window shows it and passes on the clicks. OK
// closes the window accepted with the drop-down's choice in the editor; closing it
// otherwise leaves nothing to store. "Tambah" with nothing selected shows its error box
// through `messenger`.
class TfrmSettingKedudukan : public StandardDialog
{
    Q_OBJECT
public:
    TfrmSettingKedudukan(RankingSettingEditor& editor, Messenger& messenger,
                         QWidget* parent = nullptr);

    static QString compulsoryLabel() { return QStringLiteral("Mata pelajaran wajib lulus"); }

    QPushButton* btnTambah() const { return m_tambah; }
    QPushButton* btnReset() const { return m_reset; }
    QListWidget* lstPilih() const { return m_available; }
    QListWidget* lstSetting() const { return m_chosen; }
    QComboBox* cmbWajibLulus() const { return m_compulsory; }

    void btnTambahClick();
    void btnResetClick();

protected:
    void confirm() override;

private:
    void showLists(int selected);

    RankingSettingEditor& m_editor;
    Messenger& m_messenger;
    QPushButton* m_tambah = nullptr;
    QPushButton* m_reset = nullptr;
    QListWidget* m_available = nullptr;
    QListWidget* m_chosen = nullptr;
    QComboBox* m_compulsory = nullptr;
};

} // namespace markora
