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
// never lost to a failed save, and a mark just refused keeps it open on that mark. Closing it
// otherwise (close box, Alt+F4, Esc) with marks changed asks savePrompt(): Ya saves as OK
// does, Tidak closes without saving, Batal stays; without changes it closes at once.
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
    static QString savePrompt() { return QStringLiteral("Simpan markah yang telah diubah?"); }

    QLabel* lblArahan() const { return m_label; }
    MarkGrid* RzDBGrid1() const { return m_grid; }
    SubjectMarksModel* model() const { return m_model; }

public Q_SLOTS:
    void reject() override; // also the close box, Alt+F4 and Esc

protected:
    void confirm() override;

private:
    SubjectMarkBuffer& m_buffer;
    Messenger& m_messenger;
    QLabel* m_label = nullptr;
    MarkGrid* m_grid = nullptr;
    SubjectMarksModel* m_model = nullptr;
    Save m_save;
};

} // namespace markora
