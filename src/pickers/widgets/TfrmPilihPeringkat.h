#pragma once

#include "core/ExamLevel.h"
#include "ui/StandardDialog.h"

#include <optional>

class QComboBox;

namespace markora {

// "Pilih Peringkat": the exam level alone ("UPSR" or "UPSR SEBENAR").
class TfrmPilihPeringkat : public StandardDialog
{
    Q_OBJECT
public:
    explicit TfrmPilihPeringkat(int remembered, QWidget* parent = nullptr);

    int selectedIndex() const;
    std::optional<ExamLevel> examLevel() const; // the selected item's level; none without one

private:
    QComboBox* m_list;
};

} // namespace markora
