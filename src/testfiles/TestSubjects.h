#pragma once

#include "core/ChoiceItem.h"
#include "core/Result.h"

#include <optional>
#include <QString>
#include <QStringList>

namespace markora {

class Tdata;
class Messenger;

// The subjects of a test file: each is the pair of columns m + code (mark) and g + code
// (grade) of its test table. A subject item reads code + " - " + MataPelajaran; a column
// whose code is no longer in matapelajaran$ is still listed, as "code - " with no name.
class TestSubjects
{
public:
    enum class Outcome
    {
        Changed,
        NothingToDo,
        NothingTicked,
        Declined,
        Failed
    };

    TestSubjects(Tdata& data, Messenger& messenger);
    // The login a change of the subjects is put down to: when it makes the results out of
    // date, and in the trail of the marks and grades a removal drops.
    void setLogin(const QString& login) { m_login = login; }

    // The subject items of the test, one per mark column in table order; `codes` (may be
    // null) receives their codes. The columns are read afresh from the database. Empty when
    // the test table cannot be read; the subject register's read failure when its names
    // cannot be read.
    Result<QList<ChoiceItem>> items(const QString& testName, QStringList* codes = nullptr);
    // The subjects of the register by Kod, leaving out `excludedCodes`.
    QList<ChoiceItem> addableItems(const QStringList& excludedCodes);

    // The OK of the add-subjects window, with the items of its check list and the texts of
    // those ticked (in list order): an empty check list does nothing; nothing ticked is refused;
    // the question with the count; then both columns of every ticked subject in one transaction and
    // the success message.
    Outcome confirmAdd(const QString& testName, const QList<ChoiceItem>& checkList,
                       const QStringList& ticked);
    // The OK of the remove-subjects window, with the items of its check list and the texts of
    // those ticked: nothing ticked is refused; the question with
    // the count; the columns dropped in one transaction; the success message.
    Outcome confirmRemove(const QString& testName, const QList<ChoiceItem>& checkList,
                          const QStringList& ticked);

    // The table changes alone, each in one transaction. A failure rolls back, leaves the
    // table as it was and shows its error box.
    bool add(const QString& testName, const QStringList& codes);
    // A removal writes, in its transaction, one row of the trail of mark changes for each
    // pupil's stored mark or grade of the subjects it drops (action HapusMP).
    bool remove(const QString& testName, const QStringList& codes);

    static QString noneAddableMessage(const QString& test)
    {
        return QStringLiteral(
                   "Tiada mata pelajaran yang boleh dipilih\runtuk ditambah dalam fail ujian ") +
               test;
    }
    static QString pickToAddMessage(const QString& test)
    {
        return QStringLiteral("Sila pilih mata pelajaran untuk \rditambah dalam ") + test;
    }
    static QString addQuestion(int count)
    {
        return QStringLiteral("Anda pasti ingin mengubah struktur fail ujian\rdengan menambah ") +
               QString::number(count) + QStringLiteral(" mata pelajaran ini?");
    }
    static QString pickToRemoveMessage(const QString& test)
    {
        return QStringLiteral("Sila pilih mata pelajaran untuk\rdihapuskan daripada ") + test;
    }
    static QString removeQuestion(int count, const QString& test)
    {
        return QString::number(count) +
               QStringLiteral(" mata pelajaran akan dihapuskan daripada fail") +
               QStringLiteral("\r") + QStringLiteral("ujian ") + test +
               QStringLiteral(". Adakah anda pasti?");
    }
    static QString addFailedMessage()
    {
        return QStringLiteral("Transaksi gagal.\rSila cuba sekali lagi.");
    }
    static QString removeFailedMessage() { return QStringLiteral("Transaksi gagal."); }
    static QString changedMessage()
    {
        return QStringLiteral("Berjaya mengubah struktur fail ujian.");
    }

private:
    bool change(const QString& testName, const QStringList& codes, bool adding);
    bool recordDropped(const QString& testName, const QStringList& codes);

    Tdata& m_data;
    Messenger& m_messenger;
    QString m_login;
};

} // namespace markora
