#pragma once

#include "marks/widgets/GradeGridModel.h"

namespace markora {

class Messenger;
class SubjectMarkBuffer;

// The grid's view of a class's marks of one subject: "Nama Murid" (read-only), "Markah"
// (editable, centred) and "Gred" (read-only, centred). A mark typed into a cell is stored into
// its row through the mark rule at once; a wrong one is emptied after its message, and the
// grid is told (`refused`) so the typist corrects it.
class SubjectMarksModel : public GradeGridModel
{
    Q_OBJECT
public:
    enum Column
    {
        Name,
        Mark,
        Grade,
        ColumnCount
    };

    SubjectMarksModel(SubjectMarkBuffer& buffer, Messenger& messenger, QObject* parent = nullptr);

    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    void pasteColumn(int fromRow, const QStringList& values) override;

protected:
    const DataSet& rows() const override;

private:
    SubjectMarkBuffer& m_buffer;
    Messenger& m_messenger;
};

} // namespace markora
