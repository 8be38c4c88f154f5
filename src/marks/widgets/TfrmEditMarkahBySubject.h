#pragma once

#include "ui/StandardDialog.h"

#include <functional>

class QLabel;

namespace markora {

class MarkGrid;
class Messenger;
class SubjectMarkBuffer;
class SubjectMarksModel;

// "Edit Markah <test> / <subject> / Kelas <class>": the instruction, the class's marks of the
// subject in a grid (Nama Murid, Markah, Gred), and OK. A mark is stored into its row as soon
// as it is typed (Enter or another cell), through the mark rule. OK stores a mark still in
// editing and runs `save`; the window closes only when the save succeeded, so marks typed are
// never lost to a failed save. Closing it otherwise stores nothing.
class TfrmEditMarkahBySubject : public StandardDialog
{
    Q_OBJECT
public:
    using Save = std::function<bool()>;

    TfrmEditMarkahBySubject(const QString& caption, SubjectMarkBuffer& buffer, Messenger& messenger,
                            Save save, QWidget* parent = nullptr);

    static QString instruction()
    {
        return QStringLiteral("Sila taipkan markah (0 - 100, tak hadir T)");
    }

    QLabel* lblArahan() const { return m_label; }
    MarkGrid* RzDBGrid1() const { return m_grid; }
    SubjectMarksModel* model() const { return m_model; }

protected:
    void confirm() override;

private:
    QLabel* m_label = nullptr;
    MarkGrid* m_grid = nullptr;
    SubjectMarksModel* m_model = nullptr;
    Save m_save;
};

} // namespace markora
