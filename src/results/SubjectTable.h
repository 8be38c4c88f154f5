#pragma once

#include "core/RecordTable.h"
#include "data/SubjectStore.h"
#include "results/SubjectBounds.h"

namespace markora {

// The subjects as the subject editor works on them (tblMPel): every row of the register,
// keyed and ordered by Kod. The rules below hold for every store through this object.
//
// Before a subject is stored, in this order (the first that fails shows its error box; the
// row stays in editing with everything typed and nothing is written):
//   1. Kod null or only blanks                    kodMissingMessage()
//   2. Ringkas null or only blanks                shortNameMissingMessage()
//   3. MataPelajaran null or only blanks          nameMissingMessage()
//   4. Kod not exactly 2 characters               kodSizeMessage()
//      Kod not two digits 0 to 9                  kodDigitsMessage()
//      a bound that is not a whole number, or is negative      boundNumberMessage()
//   5. a bound above 100                          boundTooHighMessage()
//   6. the bounds not strictly decreasing         inconsistentMessage()
// A blank bound counts as lower than every number and equal to another blank bound, so
// LowerBound1 to LowerBound3 must be filled and a blank LowerBound4 is accepted. Texts are
// stored as typed (no trimming); the bounds are stored as numbers.
// The engine refusing the row (a second subject with a code that exists) gives
// writeFailedMessage(); the row stays in editing.
class SubjectTable : public RecordTable
{
    Q_OBJECT
public:
    explicit SubjectTable(Tdata& data, Messenger& messenger, QObject* parent = nullptr);

    static QString kod() { return SubjectStore::kod(); }
    static QString ringkas() { return SubjectStore::ringkas(); }
    static QString mataPelajaran() { return SubjectStore::mataPelajaran(); }
    static QString ambilKira() { return SubjectStore::ambilKira(); }
    // LowerBound1 to LowerBound4 for i = 1 to 4.
    static QString lowerBound(int i) { return SubjectStore::lowerBound(i); }
    static QStringList columns() { return SubjectStore::columns(); }
    // The pick list of AmbilKira. Only "YA" makes a subject count in the school-test results.
    static QStringList ambilKiraChoices()
    {
        return {QStringLiteral("YA"), QStringLiteral("TIDAK")};
    }

    static QString kodMissingMessage()
    {
        return QStringLiteral("Sila masukkan kod mata pelajaran");
    }
    static QString shortNameMissingMessage()
    {
        return QStringLiteral("Sila masukkan nama ringkas mata pelajaran");
    }
    static QString nameMissingMessage() { return QStringLiteral("Sila masukkan mata pelajaran"); }
    static QString kodSizeMessage()
    {
        return QStringLiteral("Saiz kod mata pelajaran PMR adalah 2");
    }
    static QString kodDigitsMessage()
    {
        return QStringLiteral("Kod mata pelajaran mesti terdiri daripada dua digit 0 hingga 9.");
    }
    static QString boundNumberMessage()
    {
        return QStringLiteral("Nilai had bawah mesti nombor bulat yang tidak negatif.");
    }
    static QString boundTooHighMessage()
    {
        return QStringLiteral("Nilai-nilai tidak boleh melebihi 100.");
    }
    static QString inconsistentMessage()
    {
        return QStringLiteral("Nilai-nilai had bawah ada yang tidak konsisten.\n\rHad bawah 1 "
                              "mesti melebihi had bawah 2, had bawah 2\r\n"
                              "mesti melebihi had bawah 3 dan seterusnya.");
    }
    static QString writeFailedMessage()
    {
        return QStringLiteral("Gagal menulis ke fail. Sila pastikan kod mata pelajaran \r\nbelum "
                              "ada dalam senarai mata pelajaran yg telah "
                              "dimasukkan.");
    }
    static constexpr int highestBound = 100;

    // The first rule the row being edited breaks, as its message; empty when it may be stored.
    QString refusal() const;

    // The login a change of bounds or AmbilKira is put down to when it makes the results of
    // the tests with that subject out of date.
    void setChangedBy(const QString& login) { m_changedBy = login; }

protected:
    bool beforePost() override;
    bool writeWithPost(bool inserting, QString* error) override;
    void onPostError(const QString& engineError) override;

private:
    QString m_changedBy;
    QString m_resultsChanged; // the code whose bounds or AmbilKira the post changes

    QString rawText(const QString& field) const;
    // A bound of the buffer: blank (nullopt), or a number; `ok` false when it is neither.
    std::optional<int> bound(int i, bool* ok) const;
};

} // namespace markora
