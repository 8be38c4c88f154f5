/*
 * Builds and runs the SQL of the pupil register: counts, class changes, deletions, class lists,
 * and fragments that join the register to a test table. Functions that take a Tdata run their
 * statement and report failure through nullopt, false or the SqlResult; those that return plain
 * text only compose it. Composed text holds a ? for each class code, so whoever runs it must bind
 * as many values, in the order of the placeholders. PupilBatchInsert adds pupils through a stream
 * whose values must line up with insertColumns().
 */
#include "data/PupilStore.h"

#include "core/BulkInsert.h"
#include "core/Tdata.h"
#include "data/ClassStore.h"

#include <QSqlError>
#include <QSqlQuery>

namespace markora {

namespace {

// Gives murid$.Kelas for Kelas, which keeps the name unambiguous once a statement joins a second
// table.
QString qualified(const QString& column)
{
    return PupilStore::table() + QLatin1Char('.') + column;
}

// The values of an insert, in the order of insertColumns().
QStringList insertValues(const Pupil& p)
{
    // The fourteen values match the fourteen columns by position alone. Swapping two here would
    // store each under the other's column, and nothing in this class would notice.
    return {p.namaMurid, p.noSijilLahir, p.angkaGiliran, p.kelas,  p.jantina, p.ras,    p.agama,
            p.namaWaris, p.alamat1,      p.alamat2,      p.poskod, p.bandar,  p.negeri, p.telefon};
}

} // namespace

QStringList PupilStore::columns()
{
    return QStringList{id()} + insertColumns();
}

QStringList PupilStore::insertColumns()
{
    return {namaMurid(),
            noSijilLahir(),
            angkaGiliran(),
            kelas(),
            jantina(),
            QStringLiteral("Ras"),
            QStringLiteral("Agama"),
            namaWaris(),
            QStringLiteral("Alamat1"),
            QStringLiteral("Alamat2"),
            QStringLiteral("Poskod"),
            QStringLiteral("Bandar"),
            QStringLiteral("Negeri"),
            QStringLiteral("Telefon")};
}

std::optional<qint64> PupilStore::count(Tdata& data, QString* error)
{
    return SqlStatement::number(data, QStringLiteral("select count(*) from ") + table(), {}, error);
}

std::optional<qint64> PupilStore::countInClass(Tdata& data, const QString& classCode)
{
    // count() of a column skips nulls, so a class of three pupils, one with a null name, counts as
    // 2.
    const SqlResult r = SqlStatement::select(
        data,
        QStringLiteral("select count(") + namaMurid() + QStringLiteral(") from ") + table() +
            QStringLiteral(" where ") + kelas() + QStringLiteral(" = ?"),
        {classCode});
    if (!r || r.rows.isEmpty())
        return std::nullopt;
    return r.rows.value(0, 0).toLongLong();
}

namespace {

// Turns a grouped result into a hash from the kod alias to the bilangan alias, so a statement
// passed here must use both names. Should two rows read as the same kod, the later count replaces
// the earlier one.
std::optional<QHash<QString, qint64>> countsOf(const SqlResult& r)
{
    if (!r)
        return std::nullopt;
    QHash<QString, qint64> counts;
    for (int row = 0; row < r.rows.rowCount(); ++row)
        counts.insert(r.rows.text(row, QStringLiteral("kod")),
                      r.rows.value(row, QStringLiteral("bilangan")).toLongLong());
    return counts;
}

} // namespace

std::optional<QHash<QString, qint64>> PupilStore::countsByClass(Tdata& data)
{
    // The inner join drops pupils whose Kelas is null or not in the class register.
    // countsByDarjah() has no such join, so its total can be higher than the total here.
    const QString classCode = table() + QLatin1Char('.') + kelas();
    return countsOf(SqlStatement::select(
        data, QStringLiteral("select ") + classCode + QStringLiteral(" as kod, count(") + table() +
                  QLatin1Char('.') + namaMurid() + QStringLiteral(") as bilangan from ") + table() +
                  QStringLiteral(" inner join ") + ClassStore::table() + QStringLiteral(" on ") +
                  classCode + QStringLiteral(" = ") + ClassStore::table() + QLatin1Char('.') +
                  ClassStore::kod() + QStringLiteral(" group by ") + classCode));
}

std::optional<QHash<QString, qint64>> PupilStore::countsByDarjah(Tdata& data)
{
    // The same expression is selected and grouped by, so the classes 1A and 1B both count under
    // the key 1.
    const QString darjah = data.dialect().firstChar(kelas());
    return countsOf(SqlStatement::select(data, QStringLiteral("select ") + darjah +
                                                   QStringLiteral(" as kod, count(") + namaMurid() +
                                                   QStringLiteral(") as bilangan from ") + table() +
                                                   QStringLiteral(" group by ") + darjah));
}

std::optional<QList<Pupil>> PupilStore::classOfEach(Tdata& data, QString* error)
{
    const SqlResult r = SqlStatement::select(
        data, QStringLiteral("select ") + id() + QStringLiteral(", ") + kelas() +
                  QStringLiteral(" from ") + table() + QStringLiteral(" where ") + kelas() +
                  QStringLiteral(" is not null"));
    if (!r) {
        if (error)
            *error = SqlStatement::describe(r);
        return std::nullopt;
    }
    QList<Pupil> pupils;
    pupils.reserve(r.rows.rowCount());
    for (int i = 0; i < r.rows.rowCount(); ++i) {
        Pupil p;
        // Read by position, so 0 and 1 must follow the order of the select list. The other fields
        // of the Pupil stay empty.
        p.id = r.rows.value(i, 0);
        p.kelas = r.rows.value(i, 1).toString();
        pupils << p;
    }
    return pupils;
}

std::optional<QList<Pupil>> PupilStore::placements(Tdata& data,
                                                   const std::optional<QString>& darjah)
{
    QString sql = QStringLiteral("select ") + id() + QStringLiteral(", ") + namaMurid() +
                  QStringLiteral(", ") + kelas() + QStringLiteral(" from ") + table();
    QVariantList values;
    // The value is added together with its placeholder, so the bound values number one with a
    // Darjah and none without.
    if (darjah) {
        sql +=
            QStringLiteral(" where ") + data.dialect().firstChar(kelas()) + QStringLiteral(" = ?");
        values << *darjah;
    }
    // The ID comes last so that two pupils with the same class and name still have a fixed order.
    sql += QStringLiteral(" order by ") + kelas() + QStringLiteral(", ") + namaMurid() +
           QStringLiteral(", ") + id();
    const SqlResult r = SqlStatement::select(data, sql, values);
    if (!r)
        return std::nullopt;
    QList<Pupil> pupils;
    pupils.reserve(r.rows.rowCount());
    for (int i = 0; i < r.rows.rowCount(); ++i) {
        Pupil p;
        p.id = r.rows.value(i, id());
        p.namaMurid = r.rows.text(i, namaMurid());
        p.kelas = r.rows.text(i, kelas());
        pupils << p;
    }
    return pupils;
}

bool PupilStore::setClass(Tdata& data, const QVariant& pupilId, const QString& classCode)
{
    // The class is bound first because its ? stands in the set clause, ahead of the one for the
    // ID. The number of rows changed is not looked at, so an ID that matches nobody still gives
    // true when the statement succeeds.
    return bool(SqlStatement::exec(data,
                                   QStringLiteral("update ") + table() + QStringLiteral(" set ") +
                                       kelas() + QStringLiteral(" = ? where ") + id() +
                                       QStringLiteral(" = ?"),
                                   {classCode, pupilId}));
}

std::optional<QStringList> PupilStore::classCodes(Tdata& data, const std::optional<QString>& darjah,
                                                  bool registeredOnly)
{
    // The null test opens the where clause in every case, which lets each optional condition below
    // simply begin with "and".
    QString sql = QStringLiteral("select distinct ") + kelas() + QStringLiteral(" from ") +
                  table() + QStringLiteral(" where ") + kelas() + QStringLiteral(" is not null");
    QVariantList values;
    if (darjah) {
        sql += QStringLiteral(" and ") + data.dialect().firstChar(kelas()) + QStringLiteral(" = ?");
        values << *darjah;
    }
    // This condition has no placeholder, so it leaves the bound values as they are.
    if (registeredOnly)
        sql += QStringLiteral(" and ") + kelas() + QStringLiteral(" in (select ") +
               ClassStore::kod() + QStringLiteral(" from ") + ClassStore::table() +
               QLatin1Char(')');
    const SqlResult r = SqlStatement::select(data, sql, values);
    if (!r)
        return std::nullopt;
    QStringList codes;
    for (int row = 0; row < r.rows.rowCount(); ++row) {
        const QString code = r.rows.text(row, kelas());
        // Blank codes pass the null test in SQL and are dropped here. The contains() check keeps
        // the list free of repeats even if two distinct database values read as the same text.
        if (!code.isEmpty() && !codes.contains(code))
            codes << code;
    }
    return codes;
}

std::optional<int> PupilStore::moveClass(Tdata& data, const QString& from, const QString& to)
{
    // The values follow the placeholders, new class first: moving 1A to 2A binds 2A, then 1A. Zero
    // means that nobody was in the old class, which is different from the nullopt of a failed
    // statement.
    const SqlResult r =
        SqlStatement::exec(data,
                           QStringLiteral("update ") + table() + QStringLiteral(" set ") + kelas() +
                               QStringLiteral(" = ? where ") + kelas() + QStringLiteral(" = ?"),
                           {to, from});
    return r ? std::optional<int>(r.rowsAffected) : std::nullopt;
}

std::optional<int> PupilStore::removeClasses(Tdata& data, const QStringList& classCodes)
{
    // An empty list would produce "in ()", which some engines reject, so no statement is run.
    if (classCodes.isEmpty())
        return 0;
    QVariantList values;
    for (const QString& code : classCodes)
        values << code;
    const SqlResult r = SqlStatement::exec(
        data,
        QStringLiteral("delete from ") + table() + QStringLiteral(" where ") + kelas() +
            QStringLiteral(" in (") + SqlStatement::placeholders(int(classCodes.size())) +
            QLatin1Char(')'),
        values);
    return r ? std::optional<int>(r.rowsAffected) : std::nullopt;
}

namespace {

// Shared by the count, the ID list and the deletion, so that all three choose pupils by the same
// rule. It depends on Kod never being null: a single null in the subquery makes "not in" unknown
// for each unmatched pupil, and then nobody is chosen.
QString withoutClassCondition()
{
    return QStringLiteral(" where ") + PupilStore::kelas() + QStringLiteral(" not in (select ") +
           ClassStore::kod() + QStringLiteral(" from ") + ClassStore::table() + QLatin1Char(')');
}

} // namespace

std::optional<qint64> PupilStore::countWithoutClass(Tdata& data, QString* error)
{
    return SqlStatement::number(
        data, QStringLiteral("select count(*) from ") + table() + withoutClassCondition(), {},
        error);
}

std::optional<QList<qint64>> PupilStore::idsWithoutClass(Tdata& data, QString* error)
{
    const SqlResult r =
        SqlStatement::select(data, QStringLiteral("select ") + id() + QStringLiteral(" from ") +
                                       table() + withoutClassCondition());
    if (!r) {
        if (error)
            *error = SqlStatement::describe(r);
        return std::nullopt;
    }
    QList<qint64> ids;
    ids.reserve(r.rows.rowCount());
    for (int row = 0; row < r.rows.rowCount(); ++row)
        ids << r.rows.value(row, 0).toLongLong();
    return ids;
}

std::optional<int> PupilStore::removeWithoutClass(Tdata& data, QString* error)
{
    const SqlResult r = SqlStatement::exec(data, QStringLiteral("delete from ") + table() +
                                                     withoutClassCondition());
    if (!r) {
        if (error)
            *error = SqlStatement::describe(r);
        return std::nullopt;
    }
    return r.rowsAffected;
}

// The key columns are unqualified here, so a statement that joins a table with a column of the
// same name needs orderTerms() instead. A new SortKey needs a case in both functions.
QString PupilStore::orderBy(const SortOrder& keys)
{
    QStringList expressions;
    for (SortKey key : keys) {
        switch (key) {
        case SortKey::Class:
            expressions << kelas();
            break;
        // This is plain ascending order, so who comes first depends on how the stored values of
        // Jantina sort; the next case only reverses it.
        case SortKey::GenderMaleFirst:
            expressions << jantina();
            break;
        case SortKey::GenderFemaleFirst:
            expressions << jantina() + QStringLiteral(" desc");
            break;
        case SortKey::Name:
            expressions << namaMurid();
            break;
        }
    }
    // Tested before the tie-breakers are added, since afterwards the list could no longer be empty
    // and a call without keys would still sort.
    if (expressions.isEmpty())
        return QString();
    // Pupils who tie on every key come by name, then ID, on every engine.
    expressions << qualified(namaMurid()) << qualified(id());
    return QStringLiteral("Order By ") + expressions.join(QLatin1Char(','));
}

// The table name is put straight into the text because a name cannot be bound. With a classCount
// of 0 there is still one ?, so the caller must bind one value; a null there matches nobody. Text
// in `joins` stands before the where clause, so any placeholder in it is bound ahead of the class
// codes.
QString PupilStore::inTestOfClasses(const QString& testTable, int classCount, const QString& joins)
{
    return QStringLiteral(" from ") + table() + QStringLiteral(" inner join ") + testTable +
           QStringLiteral(" on ") + qualified(id()) + QStringLiteral(" = ") + testTable +
           QStringLiteral(".IDMurid") + joins + QStringLiteral(" where ") + qualified(kelas()) +
           QStringLiteral(" in (") + SqlStatement::placeholders(qMax(1, classCount)) +
           QLatin1Char(')');
}

namespace {

QString nameOf(PupilStore::Field field)
{
    using F = PupilStore::Field;
    // There is no default case, so a compiler can warn when a Field is added without a name. The
    // empty text below is reached only by a value outside the enum.
    switch (field) {
    case F::Id:
        return PupilStore::id();
    case F::NamaMurid:
        return PupilStore::namaMurid();
    case F::NoSijilLahir:
        return PupilStore::noSijilLahir();
    case F::AngkaGiliran:
        return PupilStore::angkaGiliran();
    case F::Kelas:
        return PupilStore::kelas();
    case F::Jantina:
        return PupilStore::jantina();
    }
    return QString();
}

} // namespace

QString PupilStore::column(Field field)
{
    return qualified(nameOf(field));
}

QString PupilStore::selected(const QList<Field>& fields)
{
    QStringList columns;
    // The alias lets a joined row be read by the bare column name, just as placements() reads its
    // rows.
    for (Field f : fields)
        columns << column(f) + QStringLiteral(" as ") + nameOf(f);
    return columns.join(QStringLiteral(", "));
}

// Drops pupils without a row in the test as well as test rows without a pupil. `joins` is appended
// directly after IDMurid, so it must begin with its own space.
QString PupilStore::fromPupilsInTest(const QString& testTable, const QString& joins)
{
    return QStringLiteral(" from ") + table() + QStringLiteral(" inner join ") + testTable +
           QStringLiteral(" on ") + qualified(id()) + QStringLiteral(" = ") + testTable +
           QStringLiteral(".IDMurid") + joins;
}

// The test table stands on the left so that rows of deleted pupils stay in the result. Adding
// ofClasses() to the where clause would remove them again, because their Kelas is null and a null
// is in no list.
QString PupilStore::fromEveryRowOfTest(const QString& testTable)
{
    return QStringLiteral(" from ") + testTable + QStringLiteral(" left join ") + table() +
           QStringLiteral(" on ") + qualified(id()) + QStringLiteral(" = ") + testTable +
           QStringLiteral(".IDMurid");
}

// This is the bare condition without "where", so it can be combined with others. A count of 0
// gives one placeholder, which still needs a value.
QString PupilStore::ofClasses(int classCount)
{
    return qualified(kelas()) + QStringLiteral(" in (") +
           SqlStatement::placeholders(qMax(1, classCount)) + QLatin1Char(')');
}

QString PupilStore::notInRegister()
{
    // ID is the column the join compares, and a null never compares equal, so a matched row cannot
    // have a null here.
    return qualified(id()) + QStringLiteral(" is null");
}

QString PupilStore::byNameThenId()
{
    return qualified(namaMurid()) + QStringLiteral(", ") + qualified(id());
}

// The counterpart of orderBy() with every column qualified and no "Order By" in front, so a caller
// can place the terms among its own. The key Name alone gives the name twice and then the ID; the
// repeat does not change the order.
QStringList PupilStore::orderTerms(const SortOrder& keys)
{
    QStringList terms;
    for (SortKey key : keys) {
        switch (key) {
        case SortKey::Class:
            terms << qualified(kelas());
            break;
        case SortKey::GenderMaleFirst:
            terms << qualified(jantina());
            break;
        case SortKey::GenderFemaleFirst:
            terms << qualified(jantina()) + QStringLiteral(" desc");
            break;
        case SortKey::Name:
            terms << qualified(namaMurid());
            break;
        }
    }
    if (!terms.isEmpty())
        terms << byNameThenId();
    return terms;
}

// `pupilId` goes into the text as an SQL expression, for example a column of the outer statement,
// and is not quoted. An expression that is null equals no ID, so it counts as gone.
QString PupilStore::isGone(const QString& pupilId)
{
    return QStringLiteral("not exists (select 1 from ") + table() + QStringLiteral(" where ") +
           qualified(id()) + QStringLiteral(" = ") + pupilId + QLatin1Char(')');
}

// `also` follows a comma, so it must not be empty. A placeholder inside it would be bound before
// the class code, whose ? comes later in the text.
QString PupilStore::ofClassWithoutRowIn(const QString& testTable, const QString& also)
{
    return QStringLiteral("select ") + qualified(id()) + QStringLiteral(", ") + also +
           QStringLiteral(" from ") + table() + QStringLiteral(" where ") + qualified(kelas()) +
           QStringLiteral(" = ? and not exists (select 1 from ") + testTable +
           QStringLiteral(" where ") + testTable + QStringLiteral(".IDMurid = ") + qualified(id()) +
           QLatin1Char(')');
}

QString PupilStore::idsOfClass()
{
    return QStringLiteral("select ") + id() + QStringLiteral(" from ") + table() +
           QStringLiteral(" where ") + kelas() + QStringLiteral(" = ?");
}

// Puts together the columns for list.fields, the join with its class filter, and the order for
// list.order. `classCount` must be the number of codes bound later, with 0 standing for one null
// value.
QString PupilStore::classListSql(int classCount, const PupilList& list)
{
    QString columns;
    switch (list.fields) {
    case PupilList::Fields::Profile:
        columns = table() + QStringLiteral(".*, ") + ClassStore::table() + QLatin1Char('.') +
                  ClassStore::nama() + QStringLiteral(" as ") + namaKelas();
        break;
    case PupilList::Fields::GuardianAddress: {
        QStringList names;
        // These fields have no getter in the store, apart from NamaWaris, so the names are written
        // out and must match the spelling in insertColumns().
        for (const char* c : {"NamaWaris", "Alamat1", "Alamat2", "Poskod", "Bandar", "Negeri"})
            names << qualified(QString::fromLatin1(c));
        columns = names.join(QStringLiteral(", "));
        break;
    }
    }
    // Only classes of kelas$ can be chosen, so the join keeps every pupil of those classes. An
    // empty choice still binds one (null) value and so lists nobody.
    QString sql = QStringLiteral("select ") + columns + QStringLiteral(" from ") + table() +
                  QStringLiteral(" inner join ") + ClassStore::table() + QStringLiteral(" on ") +
                  qualified(kelas()) + QStringLiteral(" = ") + ClassStore::table() +
                  QLatin1Char('.') + ClassStore::kod() + QStringLiteral(" where ") +
                  qualified(kelas()) + QStringLiteral(" in (") +
                  SqlStatement::placeholders(qMax(1, classCount)) + QLatin1Char(')');
    switch (list.order) {
    case PupilList::Order::Keys:
        if (const QString ordering = orderBy(list.keys); !ordering.isEmpty())
            sql += QLatin1Char(' ') + ordering;
        break;
    case PupilList::Order::IndexNumber:
        // Name and ID follow so that pupils who share an index number, or have none, still come in
        // a fixed order.
        sql += QStringLiteral(" order by ") + qualified(angkaGiliran()) + QStringLiteral(", ") +
               qualified(namaMurid()) + QStringLiteral(", ") + qualified(id());
        break;
    case PupilList::Order::GuardianName:
        sql += QStringLiteral(" order by ") + qualified(namaWaris()) + QStringLiteral(", ") +
               qualified(namaMurid()) + QStringLiteral(", ") + qualified(id());
        break;
    }
    return sql;
}

SqlResult PupilStore::classList(Tdata& data, const QStringList& classCodes, const PupilList& list)
{
    QVariantList values;
    for (const QString& code : classCodes)
        values << code;
    // Fills the single ? that classListSql() writes for zero codes. The null is typed as text,
    // like the codes it stands in for, and equals no class.
    if (values.isEmpty())
        values << QVariant(QMetaType(QMetaType::QString));
    // The count passed is that of the codes, not of the values: with no codes it is 0, which
    // classListSql() raises to the one placeholder filled above.
    return SqlStatement::select(data, classListSql(int(classCodes.size()), list), values);
}

PupilBatchInsert::PupilBatchInsert(Tdata& data)
    : m_insert(std::make_unique<BulkInsert>(data, PupilStore::table(), PupilStore::insertColumns()))
{
}

PupilBatchInsert::~PupilBatchInsert() = default;

// The pupil's ID is not sent. A true result need not mean that the row is in the table yet, since
// rows can wait until flush().
bool PupilBatchInsert::add(const Pupil& pupil)
{
    return m_insert->add(insertValues(pupil));
}

// Rows still waiting can fail here after every add() has succeeded, so the result has to be
// checked before the transaction is committed.
bool PupilBatchInsert::flush()
{
    return m_insert->finish();
}

QString PupilBatchInsert::error() const
{
    // An empty explanation means that the error code is not one with a text of its own, and the
    // engine's message is used.
    const QString known = SqlStatement::explain(m_insert->errorCode());
    return known.isEmpty() ? m_insert->error() : known;
}

// Makes the same call as flush() but drops the result, so it suits a caller that is giving up the
// insert; one that needs to know whether the rows were written calls flush().
void PupilBatchInsert::finish()
{
    m_insert->finish();
}

} // namespace markora
