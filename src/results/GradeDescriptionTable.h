#pragma once

#include "core/RecordTable.h"
#include "data/GradeDescriptionStore.h"

namespace markora {

// The grade descriptions as their editor works on them: the rows of the school test
// (exam level 1) in the table's key order (Gred, Peringkat), with GredDisplay shown and
// read-only and Keterangan editable. No row can be added: an attempt to start one is
// dropped without a message.
//
// Before a row is stored: a Keterangan longer than the column holds is refused with
// tooLongMessage() (the row stays in editing). The engine refusing the row gives the
// record editors' own "Gagal menyimpan data.".
class GradeDescriptionTable : public RecordTable
{
    Q_OBJECT
public:
    explicit GradeDescriptionTable(Tdata& data, Messenger& messenger, QObject* parent = nullptr);

    // The one exam level whose descriptions the program changes.
    static constexpr ExamLevel editableLevel = ExamLevel::SchoolTest;
    static constexpr int descriptionLength = GradeDescriptionStore::descriptionLength;

    static QString gred() { return GradeDescriptionStore::gred(); }
    static QString gredDisplay() { return GradeDescriptionStore::gredDisplay(); }
    static QString keterangan() { return GradeDescriptionStore::keterangan(); }

    static QString tooLongMessage()
    {
        return QStringLiteral("Keterangan gred tidak boleh melebihi %1 aksara.")
            .arg(descriptionLength);
    }
    // Empty when `description` may be stored, else why not.
    static QString refusal(const QString& description);

    // The row in editing holds a description other than the one stored.
    bool isChanged() const;

    using RecordTable::messenger;

protected:
    bool beforeInsert() override { return false; }
    bool beforePost() override;
};

} // namespace markora
