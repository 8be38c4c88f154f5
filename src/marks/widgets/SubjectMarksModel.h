#pragma once

#include <QAbstractTableModel>

namespace markora {

class Messenger;
class SubjectMarkBuffer;

// The grid's view of a class's marks of one subject: "Nama Murid" (read-only), "Markah"
// (editable, centred) and "Gred" (read-only, centred). A mark typed into a cell is stored into
// its row through the mark rule at once; a wrong one is emptied after its message.
class SubjectMarksModel : public QAbstractTableModel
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

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    SubjectMarkBuffer& m_buffer;
    Messenger& m_messenger;
};

} // namespace markora
