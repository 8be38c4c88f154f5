// Entry by pupil without a screen: the pupil list moves only when the current pupil could be
// saved, over a fake test table.
#include "marks/PupilMarksSession.h"
#include "pupils/PupilSearch.h"
#include "results/GradingScheme.h"
#include "support/RecordingMessenger.h"

#include <QtTest>

using namespace markora;

namespace {

// Rows of three pupils, each with the subjects 01 and 02; the save can be made to fail.
class FakeRows : public PupilMarksSession::Rows
{
public:
    // The ids 10, 11 and 12 must match those in pupils(), since the session asks for rows by these
    // ids. Each pupil starts with 85/A in subject 01 and 40/D in 02.
    FakeRows()
    {
        for (qint64 id : {10, 11, 12}) {
            DataSet row({QStringLiteral("idmurid"), QStringLiteral("m01"), QStringLiteral("g01"),
                         QStringLiteral("m02"), QStringLiteral("g02")});
            row.appendRow({id, QStringLiteral("85"), QStringLiteral("A"), QStringLiteral("40"),
                           QStringLiteral("D")});
            stored.insert(id, row);
        }
    }
    // Notes the request, then hands out a copy, so edits reach the table only through save(). An
    // unknown id yields an empty DataSet, not nullopt, so this fake never reports a failed load.
    std::optional<DataSet> load(qint64 pupil) override
    {
        loads << pupil;
        return stored.value(pupil);
    }
    // An empty optional means success; otherwise the text is the error to be shown. A failing save
    // returns before it touches the table or the list of saves.
    std::optional<QString> save(qint64 pupil, PupilSubjectBuffer::Kind kind,
                                const QList<PupilSubjectBuffer::Entry>& entries) override
    {
        if (failSave)
            return QStringLiteral("Transaksi gagal.\rSila cuba lagi.");
        DataSet& row = stored[pupil];
        for (const auto& e : entries) {
            // The if covers the mark only. For code "02", Marks writes m02 and g02, while Grades
            // writes g02 and leaves m02 as it was.
            if (kind == PupilSubjectBuffer::Kind::Marks)
                row.setValue(0, QLatin1Char('m') + e.code, e.mark);
            row.setValue(0, QLatin1Char('g') + e.code, e.grade);
        }
        // Added only after the row is written, so the list shows the successful saves in order,
        // repeats included.
        saves << pupil;
        return std::nullopt;
    }
    // One single-row table per pupil, keyed by id; the tests read it directly to see what was
    // saved.
    QHash<qint64, DataSet> stored;
    QList<qint64> loads, saves;
    bool failSave = false;
};

// The order matters: session positions 0, 1 and 2 stand for the ids 10, 11 and 12, and the search
// test expects CHONG MEI at position 2.
DataSet pupils()
{
    DataSet p({QStringLiteral("ID"), QStringLiteral("NamaMurid"), QStringLiteral("NoSijilLahir")});
    p.appendRow({10, QStringLiteral("AHMAD BIN ALI"), QStringLiteral("A1")});
    p.appendRow({11, QStringLiteral("BALA A/L MUTHU"), QStringLiteral("A2")});
    p.appendRow({12, QStringLiteral("CHONG MEI"), QStringLiteral("A3")});
    return p;
}

// The bounds are the lowest marks for A, B, C and D. A mark of 40 still gets D, and 39 falls below
// the last bound and gets E.
GradingScheme scheme()
{
    GradingScheme s;
    s.set(QStringLiteral("01"), SubjectBounds{{80, 65, 50, 40}});
    s.set(QStringLiteral("02"), SubjectBounds{{80, 65, 50, 40}});
    return s;
}

} // namespace

class TestPupilMarks : public QObject
{
    Q_OBJECT

private slots:
    void movingSavesEveryPupil();
    void wrongMarkKeepsPupil();
    void failedSaveKeepsPupil();
    void search();
    void grades();
};

void TestPupilMarks::movingSavesEveryPupil()
{
    const GradingScheme s = scheme();
    PupilSubjectBuffer buffer(s, PupilSubjectBuffer::Kind::Marks);
    FakeRows rows;
    test::RecordingMessenger messenger;
    PupilMarksSession session(pupils(), {}, buffer, rows, messenger);
    session.start();
    QCOMPARE(session.current(), 0);
    // Starting loads the first pupil only; the others are not fetched ahead.
    QCOMPARE(rows.loads, QList<qint64>{10});
    // 40 -> 39 shows E when stored; the move writes both subjects of the pupil.
    QVERIFY(buffer.storeMark(1, QStringLiteral("39")).stored);
    QCOMPARE(buffer.entries().at(1).grade.toString(), QStringLiteral("E"));
    QVERIFY(session.next());
    QCOMPARE(session.current(), 1);
    QCOMPARE(rows.saves, QList<qint64>{10});
    QCOMPARE(rows.stored.value(10).value(0, QStringLiteral("m02")).toString(),
             QStringLiteral("39"));
    QCOMPARE(rows.stored.value(10).value(0, QStringLiteral("g02")).toString(), QStringLiteral("E"));
    QVERIFY(session.last());
    QCOMPARE(session.current(), 2);
    QVERIFY(session.next()); // on the last pupil: saved, stays
    QCOMPARE(session.current(), 2);
    QVERIFY(session.finish());
    // 10 was saved by the first next(), 11 by last(), 12 by next() at the end of the list and 12
    // again by finish(). Pupils 11 and 12 are saved although nothing was typed for them.
    QCOMPARE(rows.saves, (QList<qint64>{10, 11, 12, 12}));
    QVERIFY(messenger.entries().isEmpty());
}

void TestPupilMarks::wrongMarkKeepsPupil()
{
    const GradingScheme s = scheme();
    PupilSubjectBuffer buffer(s, PupilSubjectBuffer::Kind::Marks);
    FakeRows rows;
    test::RecordingMessenger messenger;
    PupilMarksSession session(pupils(), {}, buffer, rows, messenger);
    session.start();
    // The refused mark stays in the buffer, and that is what blocks next() and finish()
    // afterwards.
    QVERIFY(!buffer.storeMark(0, QStringLiteral("101")).stored);
    QVERIFY(!session.next());
    QVERIFY(!session.finish());
    QCOMPARE(session.current(), 0);
    QCOMPARE(buffer.rows().text(0, QStringLiteral("Markah")), QStringLiteral("101"));
    // One message for each blocked attempt, next() and finish(); storeMark() itself sent none.
    QCOMPARE(messenger.texts(), QStringList(2, QStringLiteral("Nilai markah tidak sah.")));
    QVERIFY(rows.saves.isEmpty());
    // 100 is the highest mark allowed, and storing it over the 101 frees the pupil again.
    QVERIFY(buffer.storeMark(0, QStringLiteral("100")).stored);
    QVERIFY(session.next());
    QCOMPARE(rows.stored.value(10).value(0, QStringLiteral("m01")).toString(),
             QStringLiteral("100"));
}

void TestPupilMarks::failedSaveKeepsPupil()
{
    const GradingScheme s = scheme();
    PupilSubjectBuffer buffer(s, PupilSubjectBuffer::Kind::Marks);
    FakeRows rows;
    test::RecordingMessenger messenger;
    PupilMarksSession session(pupils(), {}, buffer, rows, messenger);
    session.start();
    buffer.storeMark(0, QStringLiteral("50"));
    rows.failSave = true;
    QVERIFY(!session.next());
    QVERIFY(!session.finish());
    QCOMPARE(session.current(), 0);
    // The text returned by save() reaches the messenger unchanged, once for each failed attempt.
    QCOMPARE(messenger.texts(),
             QStringList(2, QStringLiteral("Transaksi gagal.\rSila cuba lagi.")));
    // The typed mark is still there to be saved again.
    QCOMPARE(buffer.rows().text(0, QStringLiteral("Markah")), QStringLiteral("50"));
    rows.failSave = false;
    QVERIFY(session.finish());
    QCOMPARE(rows.stored.value(10).value(0, QStringLiteral("m01")).toString(),
             QStringLiteral("50"));
}

void TestPupilMarks::search()
{
    const GradingScheme s = scheme();
    PupilSubjectBuffer buffer(s, PupilSubjectBuffer::Kind::Marks);
    FakeRows rows;
    test::RecordingMessenger messenger;
    PupilMarksSession session(pupils(), {}, buffer, rows, messenger);
    session.start();
    // The windows' search: the input box proposes the last text searched for.
    PupilSearch search;
    QStringList proposed;
    QString answer;
    // Stands in for the input box: it records what was proposed and returns the current value of
    // answer, which is captured by reference so that each step can change it.
    auto box = [&](const QString& title, const QString& prompt, const QString& last) {
        proposed << title + QLatin1Char('|') + prompt + QLatin1Char('|') + last;
        return answer;
    };
    auto find = [&](const QString& t) { return session.firstMatch(t); };
    auto go = [&](int row) { session.moveTo(row); };
    answer = QStringLiteral("chong");
    QCOMPARE(search.run(find, go, messenger, box), PupilSearch::Outcome::Found);
    QCOMPARE(session.current(), 2);
    // The jump from position 0 to 2 saves the pupil being left; pupil 11 is passed over and not
    // saved.
    QCOMPARE(rows.saves, QList<qint64>{10});
    answer = QStringLiteral("ZAINAL");
    QCOMPARE(search.run(find, go, messenger, box), PupilSearch::Outcome::NotFound);
    QCOMPARE(session.current(), 2);
    QCOMPARE(messenger.texts(), QStringList{QStringLiteral("Tiada rekod.")});
    QCOMPARE(rows.saves, QList<qint64>{10}); // nothing found: nothing moved, nothing saved
    // An empty answer ends the search without a message. The box still proposed "ZAINAL", so a
    // text that found nothing is remembered too.
    answer.clear();
    QCOMPARE(search.run(find, go, messenger, box), PupilSearch::Outcome::NoAnswer);
    QCOMPARE(proposed, (QStringList{QStringLiteral("Cari Murid|Nama murid: |"),
                                    QStringLiteral("Cari Murid|Nama murid: |chong"),
                                    QStringLiteral("Cari Murid|Nama murid: |ZAINAL")}));
}

void TestPupilMarks::grades()
{
    const GradingScheme s = scheme();
    PupilSubjectBuffer buffer(s, PupilSubjectBuffer::Kind::Grades);
    FakeRows rows;
    test::RecordingMessenger messenger;
    PupilMarksSession session(pupils(), {}, buffer, rows, messenger);
    session.start();
    buffer.storeGrade(0, QStringLiteral("b"));
    // An empty grade clears the stored one: g02 held "D" and must be null after the move, not an
    // empty text.
    buffer.storeGrade(1, QString());
    QVERIFY(session.next());
    // value() returns a copy; binding it to a const reference keeps that copy alive to the end of
    // the function.
    const DataSet& stored = rows.stored.value(10);
    QCOMPARE(stored.value(0, QStringLiteral("g01")).toString(), QStringLiteral("B"));
    QVERIFY(stored.value(0, QStringLiteral("g02")).isNull());
    QCOMPARE(stored.value(0, QStringLiteral("m01")).toString(), QStringLiteral("85")); // untouched
}

QTEST_GUILESS_MAIN(TestPupilMarks)
#include "tst_pupilmarks.moc"
