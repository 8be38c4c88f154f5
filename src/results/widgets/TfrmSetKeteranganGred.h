#pragma once

#include "ui/StandardDialog.h"

class QLabel;
class QTableView;

namespace markora {

class GradeDescriptionTable;
class RecordTableModel;

// "Set Keterangan Gred": the label, a grid over the grade descriptions of the school test
// (Gred centred and read-only, Keterangan editable up to the column's width) and "OK". Every
// rule lives in GradeDescriptionTable: the grid adds no row, also not by the down arrow on
// the last row. Moving to another row stores the one left; OK stores the current row when
// it was changed and closes (a refusal keeps the window open). Closing otherwise (close
// box, Alt+F4, Esc) with a description changed and not stored asks savePrompt(): Ya stores
// it as OK does, Tidak drops it, Batal stays; without a change it closes at once. A click
// on the description of the row already chosen opens its editor at once, so that keys typed
// right after it go there; typing never searches the grid for a row.
class TfrmSetKeteranganGred : public StandardDialog
{
    Q_OBJECT
public:
    explicit TfrmSetKeteranganGred(GradeDescriptionTable& table, QWidget* parent = nullptr);
    ~TfrmSetKeteranganGred() override;

    static QString labelText() { return QStringLiteral("Keterang gred untuk paparan cetakan"); }
    static QString savePrompt()
    {
        return QStringLiteral("Simpan keterangan gred yang telah diubah?");
    }

    QLabel* Label1() const { return m_label; }
    QTableView* RzDBGrid1() const { return m_grid; }
    RecordTableModel* model() const { return m_model; }

public Q_SLOTS:
    void reject() override; // also the close button and Esc

protected:
    void confirm() override;
    void showEvent(QShowEvent* event) override;

private:
    class DescriptionDelegate;
    class DescriptionGrid;
    // The description's editor is open and holds other than its row.
    bool editorChanged() const;
    // Closes the description's cell editor, when one is open, taking what it holds into the
    // row or dropping it.
    void closeOpenEditor(bool keepTyped);

    GradeDescriptionTable& m_table;
    QLabel* m_label = nullptr;
    QTableView* m_grid = nullptr;
    RecordTableModel* m_model = nullptr;
    DescriptionDelegate* m_description = nullptr;
};

} // namespace markora
