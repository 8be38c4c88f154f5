#pragma once

#include "marks/widgets/GradeGridModel.h"

namespace markora {

class Messenger;
class PupilSubjectBuffer;

// The grid's view of one pupil's subjects: Kod, "Mata Pelajaran", Markah and Gred. In the mark
// window the mark is typed and the grade follows; a wrong mark is refused after its message
// and stays in the cell (`refused` names the cell, so the grid puts the user back in it). In the
// grade window the grade is typed and the mark column is not shown.
class PupilSubjectsModel : public GradeGridModel
{
    Q_OBJECT
public:
    enum Column
    {
        Code,
        Name,
        Mark,
        Grade,
        ColumnCount
    };

    PupilSubjectsModel(PupilSubjectBuffer& buffer, Messenger& messenger, QObject* parent = nullptr);

    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    void pasteColumn(int fromRow, const QStringList& values) override;

protected:
    const DataSet& rows() const override;

private:
    PupilSubjectBuffer& m_buffer;
    Messenger& m_messenger;
};

} // namespace markora
