#pragma once

#include "pickers/ResultSortChoices.h"
#include "ui/StandardDialog.h"

#include <array>

class QCheckBox;
class QComboBox;

namespace markora {

// "Pilih kaedah susunan": the extra columns of a result list (group "Medan-medan lain") and
// up to four sort keys (group "Keutamaan medan") for one exam level. The rules are
// ResultSortChoices'; the window shows them and collects the user's choices. After OK the
// ticked columns and the keys are in chosenOrder().
class TfrmPilihSusunan : public StandardDialog
{
    Q_OBJECT
public:
    explicit TfrmPilihSusunan(ExamLevel examLevel, QWidget* parent = nullptr);

    static QString heading();

    const ResultListOrder& chosenOrder() const { return m_result; }
    const ResultSortChoices& choices() const { return m_choices; }

    // The check box of a column (chkJumlah, chkPeratus, chkGP, chkKedKelas, chkKedTingkatan).
    QCheckBox* checkBox(ResultColumn column) const;
    // Sort list 1 to 4 as 0 to 3.
    QComboBox* sortList(int list) const;

protected:
    void confirm() override;

private:
    void chosen(int list);
    void showChoices();

    ResultSortChoices m_choices;
    std::array<QCheckBox*, 5> m_boxes{};
    std::array<QComboBox*, ResultSortChoices::listCount> m_lists{};
    ResultListOrder m_result;
};

} // namespace markora
