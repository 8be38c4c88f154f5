// Importing a register of new pupils from a clerk's file, as markora-cli's import-pupils does
// it after the login: the file read whole, the mapping of its headings to columns of murid$,
// and PupilImporter's insert of every row in one transaction (blocks under savepoints, every
// value bound). The file holds N pupils of a sample school (DemoNames: the longest names and
// addresses among them), written once as .xlsx and once as .csv.
//
// The floor does the same work with nothing else: the same file read by the same reader and
// its rows loaded in one transaction with the engine's own bulk path, the multi-row insert of
// SQLite (prepared once per statement size) and COPY on PostgreSQL. After every run of either
// the table is compared with the file and emptied again.
//
//   bench_pupilimport [--pupils 10000] [--engines sqlite,postgres] [--repeat 5]
//
// SQLite runs on a file in a temporary folder. PostgreSQL takes its server from the same
// variables as the tests (MARKORA_TEST_PG_HOST, _PORT, _USER, the password in PGPASSFILE)
// and empties its public schema first: give it a server of its own (scripts/pg-throwaway.sh).
#include "BenchDatabase.h"
#include "BenchMessenger.h"
#include "core/EngineHandles.h"
#include "core/Messenger.h"
#include "core/ScopedTransaction.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/DemoNames.h"
#include "data/PupilStore.h"
#include "importer/PupilImport.h"
#include "sheets/SheetReader.h"
#include "sheets/SheetWriter.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdio>
#include <random>
#include <vector>

using namespace markora;

namespace {

struct Options
{
    int pupils = 10000;
    int repeat = 5;
    QStringList engines{QStringLiteral("sqlite"), QStringLiteral("postgres")};
};

// Arguments are taken in pairs from index 1, a name and then its value, so a last argument without
// a partner is ignored and an unknown name is skipped together with its value. Text that is no
// number becomes 0 through toInt; for the repeats that is raised to 1, so at least one run is
// made.
Options parse(const QStringList& args)
{
    Options o;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--pupils"))
            o.pupils = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--repeat"))
            o.repeat = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--engines"))
            o.engines = args[i + 1].split(QLatin1Char(','));
    }
    return o;
}

// The file's headings as a clerk's file has them, and the mapping given to the import.
const QStringList kHeadings = {
    QStringLiteral("Nama"),    QStringLiteral("No Sijil Lahir"), QStringLiteral("Kelas"),
    QStringLiteral("Jantina"), QStringLiteral("Kaum"),           QStringLiteral("Agama"),
    QStringLiteral("Waris"),   QStringLiteral("Alamat 1"),       QStringLiteral("Alamat 2"),
    QStringLiteral("Poskod"),  QStringLiteral("Bandar"),         QStringLiteral("Negeri"),
    QStringLiteral("Telefon")};
// Each pair reads column=heading. The right-hand sides must match the texts in kHeadings, since
// the sample files carry those as their first row and parseMapping gets that row to work with.
const QString kMapping = QStringLiteral(
    "NamaMurid=Nama,NoSijilLahir=No Sijil Lahir,Kelas=Kelas,Jantina=Jantina,Ras=Kaum,"
    "Agama=Agama,NamaWaris=Waris,Alamat1=Alamat 1,Alamat2=Alamat 2,Poskod=Poskod,"
    "Bandar=Bandar,Negeri=Negeri,Telefon=Telefon");
// Tied to kHeadings by position: entry c is the column that sheet column c is loaded into. The two
// bulk loaders and tableMatches use the index alone, without the mapping, so a change of order
// here has to be made in kHeadings and in the rows of samplePupils as well.
const QStringList kColumns = {
    QStringLiteral("NamaMurid"), QStringLiteral("NoSijilLahir"), QStringLiteral("Kelas"),
    QStringLiteral("Jantina"),   QStringLiteral("Ras"),          QStringLiteral("Agama"),
    QStringLiteral("NamaWaris"), QStringLiteral("Alamat1"),      QStringLiteral("Alamat2"),
    QStringLiteral("Poskod"),    QStringLiteral("Bandar"),       QStringLiteral("Negeri"),
    QStringLiteral("Telefon")};

sheets::SheetTable samplePupils(int count)
{
    // A fixed seed starts the generator in the same state every time the program is run, so that
    // timings of different runs are taken on comparable data.
    std::mt19937 random(20261220);
    DemoNames names(random);
    sheets::SheetTable table;
    table.sheetName = QStringLiteral("Murid");
    table.headings = kHeadings;
    table.rows.reserve(count);
    const QList<DemoNames::Showcase> showcase = DemoNames::showcase();
    QSet<QString> identities;
    for (int i = 0; i < count; ++i) {
        DemoNames::Person person = names.pupil();
        DemoNames::Address home = names.address();
        // The first rows take the showcase persons in place of the drawn ones. Of the address only
        // the first line is replaced, and only where the showcase has one; postcode, town and
        // state stay those of the drawn address.
        if (i < showcase.size()) {
            person = showcase.at(i).person;
            if (!showcase.at(i).line1.isEmpty())
                home.line1 = showcase.at(i).line1;
        }
        // School years go round 1 to 6 and the birth year follows from them; the day stops at 28,
        // so the date is valid in every month. Row i = 7 gives darjah 2, born 2017-08-08, and
        // below it class 2B, as (7 / 6) % 8 is 1.
        const int darjah = 1 + i % 6;
        const QDate born(2019 - darjah, 1 + i % 12, 1 + i % 28);
        QString identity;
        // Drawn again until the number is new to this file, so no two pupils share a NoSijilLahir.
        do
            identity = names.identityNumber(born, person.female, names.birthStateCode(home));
        while (identities.contains(identity));
        identities.insert(identity);
        // The cells stand in the order of kHeadings.
        table.rows.append(
            {person.name, identity, QString::number(darjah) + QChar(char16_t(u'A' + (i / 6) % 8)),
             DemoNames::genderWord(person.female), person.race, person.religion, person.guardian,
             home.line1, home.line2, home.postcode, home.town, home.state, home.telephone});
    }
    return table;
}

// The rows of the sheet after its heading, as the table must hold them (an empty cell null).
bool tableMatches(Tdata& data, const sheets::Sheet& sheet)
{
    // Rows are compared by position, so this relies on the IDs rising in the order of the file;
    // both ways of loading go through the rows from first to last.
    const SqlResult r =
        SqlStatement::select(data, QStringLiteral("select ") + kColumns.join(QStringLiteral(", ")) +
                                       QStringLiteral(" from murid$ order by ID"));
    if (!r || r.rows.rowCount() != sheet.rowCount() - 1)
        return false;
    for (int row = 0; row < r.rows.rowCount(); ++row)
        for (int c = 0; c < int(kColumns.size()); ++c) {
            // Sheet row 0 holds the headings, so table row 0 belongs to sheet row 1.
            const QString cell = sheet.cell(row + 1, c);
            const QVariant stored = r.rows.value(row, c);
            // The comparison is on text: a postcode 01000 that came back as the number 1000 would
            // count as a difference.
            if (cell.isEmpty() ? !stored.isNull() : stored.toString() != cell)
                return false;
        }
    return true;
}

// Has to run between two loads, because tableMatches expects exactly the rows of one file.
bool empty(Tdata& data)
{
    return BenchDatabase::exec(data, QStringLiteral("delete from murid$"));
}

// The program's side: the file read, the mapping, the import.
bool program(Tdata& data, const QString& path, double* readSeconds)
{
    QElapsedTimer timer;
    timer.start();
    const sheets::SheetReadResult file = sheets::SheetReader::read(path, {});
    if (!file.ok()) {
        std::fprintf(stderr, "read: %s\n", qPrintable(file.message));
        return false;
    }
    *readSeconds = timer.nsecsElapsed() / 1e9;
    QString problem;
    // The first row serves as the headings; value(0) gives an empty list instead of failing when
    // the sheet has no rows.
    const std::optional<QList<ImportColumn>> mapping = PupilImporter::parseMapping(
        kMapping, file.sheet->rows.value(0), file.sheet->columnCount(), &problem);
    if (!mapping) {
        std::fprintf(stderr, "mapping: %s\n", qPrintable(problem));
        return false;
    }
    PupilImportOptions options;
    options.workbookBooleans = file.sheet->format != sheets::SheetFormat::Text;
    options.sourceName = path;
    int reported = 0;
    const PupilImportResult result =
        PupilImporter(data).run(file.sheet->rows, *mapping, options, [&](int done, int) {
            reported = done;
            return true;
        });
    // Success is judged strictly: no row refused, every row below the heading inserted, and the
    // last progress call naming that same total. For 10000 pupils the sheet has 10001 rows, and
    // both inserted and reported must be 10000.
    if (result.outcome != PupilImportResult::Outcome::Done || !result.refused.isEmpty() ||
        result.inserted != file.sheet->rowCount() - 1 || reported != result.inserted) {
        std::fprintf(stderr, "import: %s\n", qPrintable(PupilImporter::summary(result, QString())));
        return false;
    }
    return true;
}

// A COPY text field: \N for null, the backslash, tab and line breaks escaped.
void appendCopyField(QByteArray& out, const QString& text)
{
    // Empty cells go in as null, as tableMatches expects. A cell whose text is itself \N is not
    // mistaken for one, since its backslash is doubled below.
    if (text.isEmpty()) {
        out += "\\N";
        return;
    }
    // Working byte by byte is sound in UTF-8: the bytes of a multi-byte character are all above
    // 0x7F and can't equal one of the four characters escaped here.
    for (char c : text.toUtf8()) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
}

// Streams the rows over the connection of data and leaves the commit to floor.
bool copyRows(Tdata& data, const QList<QStringList>& rows)
{
    pg_conn* conn = EngineHandles::idleServer(data);
    if (!conn)
        return false;
    const QByteArray sql = QStringLiteral("copy murid$ (%1) from stdin")
                               .arg(kColumns.join(QStringLiteral(", ")))
                               .toUtf8();
    {
        // PGRES_COPY_IN means the server now waits for rows; with any other status no data may be
        // sent.
        EngineHandles::PgResult start{PQexec(conn, sql.constData())};
        if (!start.result || PQresultStatus(start.result) != PGRES_COPY_IN) {
            std::fprintf(stderr, "copy: %s\n", qPrintable(start.error()));
            return false;
        }
    }
    QByteArray chunk;
    // Starts at 1 to pass over the heading row. With headings alone the loop does nothing and the
    // COPY ends with no rows.
    for (qsizetype r = 1; r < rows.size(); ++r) {
        for (int c = 0; c < int(kColumns.size()); ++c) {
            if (c)
                chunk += '\t';
            appendCopyField(chunk, rows.at(r).value(c));
        }
        chunk += '\n';
        // Rows are gathered until the buffer passes 1 MiB (1 << 20 bytes), then sent, which saves
        // a call per row and keeps the buffer at about that size. The second condition sends the
        // remainder after the last row.
        if (chunk.size() > (1 << 20) || r + 1 == rows.size()) {
            if (PQputCopyData(conn, chunk.constData(), int(chunk.size())) != 1)
                return false;
            chunk.clear();
        }
    }
    // The null message ends the COPY normally; a text here would make the server fail it.
    if (PQputCopyEnd(conn, nullptr) != 1)
        return false;
    // The outcome of the COPY arrives only now, so a row the server rejects shows up here and not
    // while sending. Results must then be fetched until null, or the connection would not accept
    // the commit that follows.
    EngineHandles::PgResult done{PQgetResult(conn)};
    while (PGresult* more = PQgetResult(conn))
        PQclear(more);
    if (!done.commandOk())
        std::fprintf(stderr, "copy: %s\n", qPrintable(done.error()));
    return done.commandOk();
}

bool insertRows(Tdata& data, const QList<QStringList>& rows)
{
    sqlite3* db = EngineHandles::embedded(data);
    if (!db)
        return false;
    const int width = int(kColumns.size());
    // Keeps the bound values of one statement within 32766. With 13 columns that is 2520 rows, or
    // 32760 values.
    const int perStatement = 32766 / width;
    QString tuple = QStringLiteral("(?");
    for (int c = 1; c < width; ++c)
        tuple += QStringLiteral(",?");
    tuple += QLatin1Char(')');
    EngineHandles::LiteStatement statement;
    qsizetype prepared = 0;
    for (qsizetype first = 1; first < rows.size(); first += perStatement) {
        // The last batch may be shorter. 10000 pupils make three batches of 2520 and one of 2440,
        // so the statement is prepared twice.
        const qsizetype count = std::min<qsizetype>(perStatement, rows.size() - first);
        if (count != prepared) {
            QStringList tuples;
            for (qsizetype i = 0; i < count; ++i)
                tuples << tuple;
            if (!statement.prepare(db, QStringLiteral("insert into murid$ (%1) values %2")
                                           .arg(kColumns.join(QStringLiteral(", ")),
                                                tuples.join(QLatin1Char(',')))))
                return false;
            prepared = count;
        }
        std::vector<QByteArray> texts;
        texts.reserve(size_t(count * width));
        // SQLite numbers its parameters from 1, left to right across all tuples, so the first cell
        // of a batch's second row is number 14. The index advances in the loop header, which keeps
        // it right when a null cell takes the continue.
        int at = 1;
        for (qsizetype r = first; r < first + count; ++r)
            for (int c = 0; c < width; ++c, ++at) {
                const QString cell = rows.at(r).value(c);
                if (cell.isEmpty()) {
                    sqlite3_bind_null(statement.stmt, at);
                    continue;
                }
                texts.push_back(cell.toUtf8());
                // SQLITE_STATIC makes SQLite use the bytes where they lie, without a copy. That is
                // why texts keeps every converted cell until the statement has been stepped and
                // its bindings cleared.
                sqlite3_bind_text(statement.stmt, at, texts.back().constData(),
                                  int(texts.back().size()), SQLITE_STATIC);
            }
        const bool ok = sqlite3_step(statement.stmt) == SQLITE_DONE;
        // A stepped statement must be reset before new values can be bound. The outcome is kept in
        // ok first, so this is done after a failure too.
        sqlite3_reset(statement.stmt);
        sqlite3_clear_bindings(statement.stmt);
        if (!ok) {
            std::fprintf(stderr, "insert: %s\n", sqlite3_errmsg(db));
            return false;
        }
    }
    return true;
}

// The floor: the same file read by the same reader and loaded in one transaction.
bool floor(Tdata& data, const QString& path)
{
    const sheets::SheetReadResult file = sheets::SheetReader::read(path, {});
    if (!file.ok())
        return false;
    ScopedTransaction tx(data);
    if (!tx.begin())
        return false;
    // Both loaders only report whether they succeeded; the commit below is reached only if they
    // did.
    const bool loaded = data.engine() == Engine::Server ? copyRows(data, file.sheet->rows)
                                                        : insertRows(data, file.sheet->rows);
    return loaded && tx.commit();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const Options options = parse(app.arguments());
    // Declared before any database is opened, so the folder with bench.db and the sample files is
    // removed only after each Tdata is gone.
    QTemporaryDir dir;
    const sheets::SheetTable pupils = samplePupils(options.pupils);
    const QStringList files = {QDir(dir.path()).filePath(QStringLiteral("murid.xlsx")),
                               QDir(dir.path()).filePath(QStringLiteral("murid.csv"))};
    for (const QString& f : files)
        if (const std::optional<QString> problem = sheets::SheetWriter::write(f, pupils)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(f), qPrintable(*problem));
            return 1;
        }
    bool allOk = true;
    for (const QString& engine : options.engines) {
        Tdata data;
        BenchMessenger messenger;
        // An engine that can't be prepared is passed over and the others still run, but the exit
        // code becomes 1.
        if (!BenchDatabase::prepare(
                data, engine, QDir(dir.path()).filePath(QStringLiteral("bench.db")), messenger)) {
            std::fprintf(stderr, "%s: no database\n", qPrintable(engine));
            allOk = false;
            continue;
        }
        for (const QString& path : files) {
            // Read once more outside the timings, as the yardstick for the table after both kinds
            // of run.
            const sheets::SheetReadResult expected = sheets::SheetReader::read(path, {});
            std::vector<double> programRuns, floorRuns, readRuns;
            double peak = 0;
            bool ok = expected.ok();
            // The first failure ends the runs for this file; its line is still printed, marked
            // FAILED.
            for (int run = 0; ok && run < options.repeat; ++run) {
                BenchDatabase::resetPeakRss();
                QElapsedTimer timer;
                timer.start();
                double read = 0;
                ok = program(data, path, &read);
                programRuns.push_back(timer.nsecsElapsed() / 1e9);
                readRuns.push_back(read);
                // Taken before the floor runs and reset at the start of each round, so the figure
                // covers the program's side alone; the highest round is kept.
                peak = std::max(peak, BenchDatabase::peakRssMb());
                // Checking and emptying fall between the reading of the timer and its restart, so
                // neither side is charged for them.
                ok = ok && tableMatches(data, *expected.sheet) && empty(data);

                timer.restart();
                ok = ok && floor(data, path);
                floorRuns.push_back(timer.nsecsElapsed() / 1e9);
                ok = ok && tableMatches(data, *expected.sheet) && empty(data);
            }
            const double p = BenchDatabase::median(programRuns);
            const double f = BenchDatabase::median(floorRuns);
            const double r = BenchDatabase::median(readRuns);
            // The second ratio takes the median read time, measured in the program's runs, off
            // both sides. With p = 3, f = 2 and r = 1 seconds the ratios are 1.50 and 2.00. A
            // divisor that isn't positive prints 0.
            std::printf("%-8s %-5s %6d pupils: program %.3f s (read %.3f s), floor %.3f s, "
                        "ratio %.2f (without the read %.2f), peak RSS %.0f MB%s\n",
                        qPrintable(engine), qPrintable(QFileInfo(path).suffix()), options.pupils, p,
                        r, f, f > 0 ? p / f : 0.0, f - r > 0 ? (p - r) / (f - r) : 0.0, peak,
                        ok ? "" : "  FAILED");
            allOk = allOk && ok;
        }
    }
    return allOk ? 0 : 1;
}
