#pragma once

#include <QAbstractTableModel>

namespace markora {

class Messenger;
class PupilSubjectBuffer;

// The grid's view of one pupil's subjects: Kod, "Mata Pelajaran", Markah and Gred. In the mark
// window the mark is typed and the grade follows; a wrong mark is refused after its message
// and stays in the cell (`refused` names the cell, so the window can put the user back in
// it). In the grade window the grade is typed and the mark column is not shown.
class PupilSubjectsModel : public QAbstractTableModel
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

    // The buffer now holds another pupil.
    void reload();
    int editableColumn() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

Q_SIGNALS:
    void refused(const QModelIndex& index);

private:
    PupilSubjectBuffer& m_buffer;
    Messenger& m_messenger;
};

} // namespace markora
