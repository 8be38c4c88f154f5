#pragma once

#include "core/SortKey.h"
#include "core/SqlStatement.h"

#include <memory>
#include <optional>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace markora {

class BulkInsert;
class Tdata;

// One pupil of the register. A read that names its columns fills only those.
struct Pupil
{
    QVariant id; // the numbered ID; not written by an insert
    QString namaMurid;
    QString noSijilLahir;
    QString angkaGiliran;
    QString kelas;
    QString jantina;
    QString ras;
    QString agama;
    QString namaWaris;
    QString alamat1;
    QString alamat2;
    QString poskod;
    QString bandar;
    QString negeri;
    QString telefon;
};

// What a class list for a report reads and how it is ordered.
struct PupilList
{
    enum class Fields
    {
        Profile,         // every column of the pupil, and the class's name as NamaKelas
        GuardianAddress, // NamaWaris, Alamat1, Alamat2, Poskod, Bandar, Negeri
    };
    enum class Order
    {
        Keys,         // by `keys`; no keys: the database's order
        IndexNumber,  // AngkaGiliran
        GuardianName, // NamaWaris
    };
    Fields fields = Fields::Profile;
    Order order = Order::Keys;
    SortOrder keys;
};

// The statements and column names of the pupil register (murid$). Class codes are always
// bound values. A Darjah narrows to the pupils whose class code begins with it.
class PupilStore
{
public:
    static QString table() { return QStringLiteral("murid$"); }
    static QString id() { return QStringLiteral("ID"); }
    static QString namaMurid() { return QStringLiteral("NamaMurid"); }
    static QString noSijilLahir() { return QStringLiteral("NoSijilLahir"); }
    static QString angkaGiliran() { return QStringLiteral("AngkaGiliran"); }
    static QString kelas() { return QStringLiteral("Kelas"); }
    static QString jantina() { return QStringLiteral("Jantina"); }
    static QString namaWaris() { return QStringLiteral("NamaWaris"); }
    // The class's name beside each pupil of a Profile class list.
    static QString namaKelas() { return QStringLiteral("NamaKelas"); }
    // Every column, ID first, in the table's order.
    static QStringList columns();
    // The columns an insert writes: all but ID.
    static QStringList insertColumns();

    // The number of pupils; nullopt when it cannot be read.
    static std::optional<qint64> count(Tdata& data, QString* error = nullptr);
    // The number of named pupils of one class; nullopt when it cannot be read.
    static std::optional<qint64> countInClass(Tdata& data, const QString& classCode);

    // The number of named pupils of each class of the class register, by class code, and of
    // each Darjah (the first character of the class code, every pupil of the register), by
    // Darjah. A class or Darjah without pupils is not in its list. nullopt when they cannot be
    // read.
    static std::optional<QHash<QString, qint64>> countsByClass(Tdata& data);
    static std::optional<QHash<QString, qint64>> countsByDarjah(Tdata& data);

    // ID, NamaMurid and Kelas of every pupil (of one Darjah when given) by Kelas, NamaMurid
    // and ID; nullopt when they cannot be read.
    static std::optional<QList<Pupil>> placements(Tdata& data,
                                                  const std::optional<QString>& darjah = {});
    // ID and Kelas of every pupil who has a class, in no given order; nullopt when they cannot
    // be read (the reason in `error`).
    static std::optional<QList<Pupil>> classOfEach(Tdata& data, QString* error = nullptr);
    // Sets the class of the pupil with the numbered ID `id`.
    static bool setClass(Tdata& data, const QVariant& id, const QString& classCode);

    // The distinct class codes the pupils have, nulls and blanks passed over: of one Darjah
    // when given, and only codes of the class register when `registeredOnly`. Unordered;
    // nullopt when they cannot be read.
    static std::optional<QStringList> classCodes(Tdata& data, const std::optional<QString>& darjah,
                                                 bool registeredOnly);
    // Moves every pupil of class `from` to class `to`: the number moved, nullopt on failure.
    static std::optional<int> moveClass(Tdata& data, const QString& from, const QString& to);
    // Deletes the pupils of the classes `classCodes` in one statement: the number deleted,
    // nullopt on failure. No class deletes nobody.
    static std::optional<int> removeClasses(Tdata& data, const QStringList& classCodes);

    // The pupils whose Kelas is the Kod of no class of the class register, named or not (a
    // null Kelas compares to nothing and is left out); nullopt when they cannot be read.
    static std::optional<qint64> countWithoutClass(Tdata& data, QString* error = nullptr);
    // Their IDs; nullopt when they cannot be read.
    static std::optional<QList<qint64>> idsWithoutClass(Tdata& data, QString* error = nullptr);
    // Deletes those pupils in one statement, within the caller's transaction: the number
    // deleted, nullopt on failure (`error` then says why).
    static std::optional<int> removeWithoutClass(Tdata& data, QString* error = nullptr);

    // The pupils of the classes `classCodes` (in kelas$ too), as `list` asks: the statement
    // has one bound value per class, in the order given.
    static SqlResult classList(Tdata& data, const QStringList& classCodes, const PupilList& list);
    static QString classListSql(int classCount, const PupilList& list);
    // " from murid$ inner join T on murid$.ID = T.IDMurid [joins] where murid$.Kelas in
    // (?, ...)": the pupils of `classCount` classes (at least one bound value) that have a
    // row in the test table `testTable`, a name the caller has from the name rules.
    static QString inTestOfClasses(const QString& testTable, int classCount,
                                   const QString& joins = {});
    // "Order By Kelas,Jantina desc,murid$.NamaMurid,murid$.ID": one fixed expression per key,
    // then the name and the ID, so that pupils who tie on every key come in the same order on
    // every engine; empty for no key.
    static QString orderBy(const SortOrder& keys);

    // Pieces of the statements that read a test table beside the register, for the test-table
    // access to compose: `testTable` is a name the caller has from the name rules, and no SQL
    // outside this store and ClassStore names the register's table or columns.
    enum class Field
    {
        Id,
        NamaMurid,
        NoSijilLahir,
        AngkaGiliran,
        Kelas,
        Jantina,
    };
    // "murid$.NamaMurid": the field qualified by the register's table.
    static QString column(Field field);
    // "murid$.ID as ID, murid$.NamaMurid as NamaMurid": the fields in the order given, each
    // under its own name.
    static QString selected(const QList<Field>& fields);
    // " from murid$ inner join T on murid$.ID = T.IDMurid[joins]": the rows of T whose pupil
    // is in the register.
    static QString fromPupilsInTest(const QString& testTable, const QString& joins = {});
    // " from T left join murid$ on murid$.ID = T.IDMurid": every row of T, with the register's
    // fields null where its pupil is gone.
    static QString fromEveryRowOfTest(const QString& testTable);
    // "murid$.Kelas in (?, ...)": one bound value per class, at least one.
    static QString ofClasses(int classCount);
    // "murid$.ID is null": with fromEveryRowOfTest, the rows whose pupil is gone.
    static QString notInRegister();
    // "murid$.NamaMurid, murid$.ID": what ends every order, so that ties come the same way on
    // every engine.
    static QString byNameThenId();
    // The qualified terms of `keys` followed by byNameThenId(); empty for no key.
    static QStringList orderTerms(const SortOrder& keys);
    // "not exists (select 1 from murid$ where murid$.ID = <pupilId>)": the pupil whose numbered
    // ID is the expression `pupilId` is gone from the register.
    static QString isGone(const QString& pupilId);
    // "select murid$.ID, <also> from murid$ where murid$.Kelas = ? and not exists (select 1
    // from T where T.IDMurid = murid$.ID)": the pupils of one class (the bound value) that
    // have no row in T, each with the expressions `also` beside its ID.
    static QString ofClassWithoutRowIn(const QString& testTable, const QString& also);
    // "select ID from murid$ where Kelas = ?": the IDs of the pupils of one class.
    static QString idsOfClass();
};

// Inserts new pupils within the caller's transaction as they come (BulkInsert's stream: one
// COPY on the server, blocks of bound rows on SQLite); flush() writes what is waiting and
// ends the stream, and no other statement may use the connection before it.
class PupilBatchInsert
{
public:
    explicit PupilBatchInsert(Tdata& data);
    ~PupilBatchInsert();
    PupilBatchInsert(const PupilBatchInsert&) = delete;
    PupilBatchInsert& operator=(const PupilBatchInsert&) = delete;

    bool add(const Pupil& pupil);
    bool flush();
    // What the failed statement was refused for (SqlStatement::explain, or the engine's text).
    QString error() const;
    // Ends the stream if flush() has not.
    void finish();

private:
    std::unique_ptr<BulkInsert> m_insert;
};

} // namespace markora
