#include "data/DemoSchool.h"

#include "core/Messenger.h"
#include "core/ScopedTransaction.h"
#include "core/SqlNames.h"
#include "core/Tdata.h"
#include "data/AccountStore.h"
#include "data/ClassStore.h"
#include "data/DemoNames.h"
#include "data/PasswordHash.h"
#include "data/PupilStore.h"
#include "data/Schema.h"
#include "data/SubjectStore.h"

#include <QDate>
#include <QSet>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <sodium.h>

namespace markora {

namespace {

constexpr int darjahCount = 6;
constexpr int classesPerDarjah = 3;
constexpr int classCount = darjahCount * classesPerDarjah;

// Names of the classes A, B and C of every Darjah; one set is chosen for the school.
const char* const classNameSets[][classesPerDarjah] = {
    {"AMANAH", "BESTARI", "CERDAS"},
    {"ARIF", "BIJAK", "CEKAL"},
    {"ANGGUN", "BERIMAN", "CEMERLANG"},
};

struct SubjectPlan
{
    const char* code;
    const char* shortName;
    const char* name;
    bool counted; // AmbilKira
};

// The primary school subjects (KSSR).
constexpr SubjectPlan subjects[] = {
    {"01", "BMP", "BAHASA MELAYU PEMAHAMAN", true},
    {"02", "BMK", "BAHASA MELAYU PENULISAN", true},
    {"03", "BIP", "BAHASA INGGERIS PEMAHAMAN", true},
    {"04", "BIK", "BAHASA INGGERIS PENULISAN", true},
    {"05", "MAT", "MATEMATIK", true},
    {"06", "SNS", "SAINS", true},
    {"07", "PI", "PENDIDIKAN ISLAM", true},
    {"08", "PM", "PENDIDIKAN MORAL", true},
    {"09", "SEJ", "SEJARAH", true},
    {"10", "RBT", "REKA BENTUK DAN TEKNOLOGI", true},
    {"11", "PJ", "PENDIDIKAN JASMANI", true},
    {"12", "PK", "PENDIDIKAN KESIHATAN", false},
    {"13", "PSV", "PENDIDIKAN SENI VISUAL", true},
    {"14", "MZK", "PENDIDIKAN MUZIK", true},
    {"15", "BA", "BAHASA ARAB", false},
};

// The lowest marks of the grades A, B, C and D, the same in every subject.
constexpr int usualBounds[] = {80, 65, 50, 40};

struct AccountPlan
{
    const char* login;
    int level;
    const char* kelas;
    const char* tingkatan;
};

constexpr AccountPlan accountPlans[] = {
    {"guru1", 1, "", ""},     // a teacher
    {"guru4a", 2, "4A", ""},  // the class teacher of 4A
    {"penyelia", 3, "", "5"}, // the supervisor of Darjah 5
    {"supep", 4, "", ""},     // the examination secretary
};

// Letters and digits that cannot be mistaken for one another (no I, O, l, o, 0, 1).
constexpr char passwordAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789";
constexpr int passwordLength = 8;

// From libsodium only, never from the school's seeded generator.
QString newPassword()
{
    const auto alphabetSize = std::uint32_t(sizeof(passwordAlphabet) - 1);
    for (;;) {
        QString password;
        bool letter = false;
        bool digit = false;
        for (int i = 0; i < passwordLength; ++i) {
            const char c = passwordAlphabet[randombytes_uniform(alphabetSize)];
            letter = letter || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
            digit = digit || (c >= '0' && c <= '9');
            password += QLatin1Char(c);
        }
        if (letter && digit)
            return password;
    }
}

// A login name not yet used (compared without regard to case, so no two look alike).
QString freeLogin(const QString& wanted, const QStringList& taken)
{
    if (!taken.contains(wanted, Qt::CaseInsensitive))
        return wanted;
    const QString base = wanted.left(7);
    for (int n = 2; n <= 9; ++n) {
        const QString candidate = base + QString::number(n);
        if (!taken.contains(candidate, Qt::CaseInsensitive))
            return candidate;
    }
    return {};
}

int uniform(std::mt19937& random, int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(random);
}

// What stops a sample school from being written at all, said through `messenger`.
bool canFill(Tdata& data, const DemoSchool::Options& options, Messenger& messenger)
{
    if (!data.isOpen()) {
        messenger.error(QStringLiteral("Sambungan ke database belum dibuka."));
        return false;
    }
    if (!data.ensureConnected()) {
        messenger.error(Tdata::lostConnectionMessage());
        return false;
    }
    if (options.pupils < 0 || options.pupils > DemoSchool::maxPupils) {
        messenger.error(
            QStringLiteral("Bilangan murid mesti antara 1 dan %1.").arg(DemoSchool::maxPupils));
        return false;
    }
    if (Schema::existingFixedTables(data).size() != Schema::fixedTables().size()) {
        messenger.error(QStringLiteral(
            "Database ini belum dipasang dengan lengkap.\r"
            "Data contoh hanya boleh dimasukkan ke dalam database yang baru dipasang."));
        return false;
    }
    if (sodium_init() < 0) {
        messenger.error(QStringLiteral("Gagal menyediakan kata laluan."));
        return false;
    }
    return true;
}

// The sample accounts with their new passwords, and the passwords' hashes in the same order.
struct DrawnAccounts
{
    QList<DemoSchool::Account> accounts;
    QStringList hashes;
};

std::optional<DrawnAccounts> drawAccounts(std::mt19937& random, DemoNames& names)
{
    DrawnAccounts out;
    for (const AccountPlan& plan : accountPlans) {
        DemoSchool::Account a;
        a.login = QString::fromLatin1(plan.login);
        a.name = names.adult(uniform(random, 0, 1) == 1);
        a.level = plan.level;
        a.kelas = QString::fromLatin1(plan.kelas);
        a.tingkatan = QString::fromLatin1(plan.tingkatan);
        a.password = newPassword();
        const QString hash = PasswordHash::hash(a.password);
        if (hash.isEmpty())
            return std::nullopt;
        out.accounts << a;
        out.hashes << hash;
    }
    return out;
}

using ClassSizes = std::array<int, classCount>;

// Exactly `pupils` spread evenly over the classes, or (0) about 30 in every class.
ClassSizes drawClassSizes(std::mt19937& random, int pupils)
{
    ClassSizes sizes{};
    for (int i = 0; i < classCount; ++i)
        sizes[size_t(i)] = pupils > 0 ? pupils / classCount + (i < pupils % classCount ? 1 : 0)
                                      : uniform(random, 27, 33);
    return sizes;
}

// True when none of the classes, pupils and subjects has a row yet; nullopt when a count
// failed (`error` says why).
std::optional<bool> isEmptySchool(Tdata& data, QString& error)
{
    for (const auto& count : {ClassStore::count, PupilStore::count, SubjectStore::count}) {
        const std::optional<qint64> present = count(data, &error);
        if (!present)
            return std::nullopt;
        if (*present != 0)
            return false;
    }
    return true;
}

// The classes A, B and C of every Darjah; their codes in order, or nullopt (`error` says why).
std::optional<QStringList> insertClasses(Tdata& data, const char* const classNames[],
                                         QString& error)
{
    QStringList classCodes;
    for (int darjah = 1; darjah <= darjahCount; ++darjah) {
        for (int c = 0; c < classesPerDarjah; ++c) {
            const QString code = QString::number(darjah) + QChar(char16_t(u'A' + c));
            const QString name =
                QString::number(darjah) + QLatin1Char(' ') + QString::fromLatin1(classNames[c]);
            const SqlResult r = ClassStore::insert(data, SchoolClass{{}, code, name});
            if (!r.ok) {
                error = SqlStatement::describe(r);
                return std::nullopt;
            }
            classCodes << code;
        }
    }
    return classCodes;
}

bool insertSubjects(Tdata& data, QString& error)
{
    for (const SubjectPlan& s : subjects) {
        const Subject subject{QString::fromLatin1(s.code),
                              QString::fromLatin1(s.shortName),
                              QString::fromLatin1(s.name),
                              s.counted ? QStringLiteral("YA") : QStringLiteral("TIDAK"),
                              {usualBounds[0], usualBounds[1], usualBounds[2], usualBounds[3]}};
        const SqlResult r = SubjectStore::insert(data, subject);
        if (!r.ok) {
            error = SqlStatement::describe(r);
            return false;
        }
    }
    return true;
}

// The accounts, beside the Administrator (and whoever else) the installation has: a login
// already taken gets a number. Their logins are updated to the ones written.
bool insertAccounts(Tdata& data, DrawnAccounts& drawn, QString& error)
{
    const std::optional<QStringList> logins = AccountStore::loginNames(data, &error);
    if (!logins)
        return false;
    QStringList taken = *logins;
    for (int i = 0; i < drawn.accounts.size(); ++i) {
        DemoSchool::Account& a = drawn.accounts[i];
        a.login = freeLogin(a.login, taken);
        if (a.login.isEmpty()) {
            error = QStringLiteral("Tiada nama login yang bebas untuk akaun contoh.");
            return false;
        }
        taken << a.login;
        const markora::Account row{a.login, drawn.hashes.at(i), a.name, a.level,
                                   a.kelas, a.tingkatan};
        if (!AccountStore::insert(data, row, &error))
            return false;
    }
    return true;
}

// One class's pupils as drawn, before they are sorted and numbered. The first class holds
// the pupils whose names and addresses try the prints.
QList<Pupil> drawClass(std::mt19937& random, DemoNames& names, int c, int size, int year,
                       const QString& classCode, QSet<QString>& identities)
{
    const QList<DemoNames::Showcase> showcase = DemoNames::showcase();
    const int darjah = c / classesPerDarjah + 1;
    // A pupil starts Darjah 1 in the year of the seventh birthday.
    const QDate firstDay(year - 6 - darjah, 1, 1);
    QList<Pupil> pupils;
    pupils.reserve(size);
    for (int i = 0; i < size; ++i) {
        DemoNames::Person person = names.pupil();
        DemoNames::Address home = names.address();
        if (c == 0 && i < showcase.size()) {
            const DemoNames::Showcase& s = showcase.at(i);
            person = s.person;
            if (!s.line1.isEmpty())
                home.line1 = s.line1;
            if (!s.line2.isEmpty())
                home.line2 = s.line2;
        }
        QString identity;
        do {
            const QDate born = firstDay.addDays(uniform(random, 0, firstDay.daysInYear() - 1));
            identity = names.identityNumber(born, person.female, names.birthStateCode(home));
        } while (identities.contains(identity));
        identities.insert(identity);
        pupils.append(Pupil{{},
                            person.name,
                            identity,
                            QString(),
                            classCode,
                            DemoNames::genderWord(person.female),
                            person.race,
                            person.religion,
                            person.guardian,
                            home.line1,
                            home.line2,
                            home.postcode,
                            home.town,
                            home.state,
                            home.telephone});
    }
    return pupils;
}

// Pupils: class by class, in order of name, with index numbers in that order. False when
// the insert failed (its error() says why).
bool insertPupils(PupilBatchInsert& insert, std::mt19937& random, DemoNames& names,
                  const ClassSizes& classSize, int totalPupils, const QStringList& classCodes)
{
    const int year = QDate::currentDate().year();
    const int width = std::max(4, int(QString::number(totalPupils).size()));
    QSet<QString> identities;
    identities.reserve(totalPupils);
    int number = 0;
    for (int c = 0; c < classCount; ++c) {
        QList<Pupil> pupils =
            drawClass(random, names, c, classSize[size_t(c)], year, classCodes.at(c), identities);
        std::stable_sort(pupils.begin(), pupils.end(),
                         [](const Pupil& a, const Pupil& b) { return a.namaMurid < b.namaMurid; });
        for (Pupil& p : pupils) {
            p.angkaGiliran = names.schoolCode() +
                             QStringLiteral("%1").arg(++number, width, 10, QLatin1Char('0'));
            if (!insert.add(p))
                return false;
        }
    }
    return insert.flush();
}

} // namespace

QString DemoSchool::notEmptyMessage()
{
    return QStringLiteral(
        "Database ini sudah mempunyai data (kelas, murid atau mata pelajaran).\r"
        "Data contoh hanya boleh dimasukkan ke dalam database yang baru dipasang.");
}

QString DemoSchool::notWrittenMessage()
{
    return QStringLiteral("Data contoh tidak dimasukkan; tiada perubahan dibuat.");
}

bool DemoSchool::fill(Tdata& data, const Options& options, Messenger& messenger, Summary* summary,
                      const AlsoWrite& alsoWrite)
{
    if (!canFill(data, options, messenger))
        return false;

    std::mt19937 random(options.seed != 0 ? options.seed : std::random_device{}());
    DemoNames names(random);

    // Everything drawn before the transaction: the hashes take a moment each, and the
    // write lock should not wait for them.
    const auto* classNames = classNameSets[uniform(random, 0, int(std::size(classNameSets)) - 1)];
    std::optional<DrawnAccounts> drawn = drawAccounts(random, names);
    if (!drawn) {
        messenger.error(QStringLiteral("Gagal menyediakan kata laluan."));
        return false;
    }
    const ClassSizes classSize = drawClassSizes(random, options.pupils);
    int totalPupils = 0;
    for (int n : classSize)
        totalPupils += n;

    auto fail = [&](const QString& detail) {
        if (data.connectionLost())
            messenger.error(Tdata::lostConnectionMessage());
        else
            messenger.error(notWrittenMessage() + QLatin1Char('\r') + detail);
        return false;
    };
    QString error;
    ScopedTransaction tx(data);
    if (!tx.begin(&error))
        return fail(error);
    const std::optional<bool> empty = isEmptySchool(data, error);
    if (!empty)
        return fail(error);
    if (!*empty) {
        messenger.error(notEmptyMessage());
        return false;
    }
    const std::optional<QStringList> classCodes = insertClasses(data, classNames, error);
    if (!classCodes || !insertSubjects(data, error) || !insertAccounts(data, *drawn, error))
        return fail(error);

    // Many pupils to a statement on the server.
    PupilBatchInsert insert(data);
    if (!insertPupils(insert, random, names, classSize, totalPupils, *classCodes)) {
        // Roll back first: the server frees the prepared statement only outside the failed
        // transaction.
        const QString detail = insert.error();
        tx.rollback();
        return fail(detail);
    }
    insert.finish();

    if (alsoWrite && !alsoWrite()) {
        tx.rollback();
        messenger.error(notWrittenMessage());
        return false;
    }
    if (!tx.commit(&error))
        return fail(error);

    if (summary) {
        summary->classes = classCount;
        summary->pupils = totalPupils;
        summary->subjects = int(std::size(subjects));
        summary->accounts = drawn->accounts;
    }
    return true;
}

} // namespace markora
