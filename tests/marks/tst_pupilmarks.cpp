// Entry by pupil without a screen: the pupil list moves only when the current pupil could be
// saved, over a fake test table.
#include "marks/PupilMarksSession.h"
#include "pupils/PupilSearch.h"
#include "results/GradingScheme.h"
#include "support/FakePupilRows.h"
#include "support/RecordingMessenger.h"

#include <QtTest>
#include <tuple>

using namespace markora;
using markora::test::FakeRows;
using markora::test::pupils;
using markora::test::scheme;

namespace {

// Three pupils over a fake test table, the first one loaded.
struct Fixture
{
    // The first load happens here, so each test begins with pupil 0 current. That is why
    // movingSavesEveryPupil() finds id 10 in the loads before it has moved at all.
    explicit Fixture(PupilSubjectBuffer::Kind kind)
        : buffer(s, kind), session(pupils(), {}, buffer, rows, messenger)
    {
        session.start();
    }
    // The tuple holds references, so the names a test unpacks from it are the fixture's own
    // objects. The Fixture must therefore stay alive as long as those names are used.
    std::tuple<PupilSubjectBuffer&, FakeRows&, test::RecordingMessenger&, PupilMarksSession&>
    parts()
    {
        return {buffer, rows, messenger, session};
    }
    // Members are built in the order they are declared. The scheme must stay above the buffer, and
    // the buffer, rows and messenger above the session, because the later ones are constructed
    // from the earlier ones.
    const GradingScheme s = scheme();
    PupilSubjectBuffer buffer;
    FakeRows rows;
    test::RecordingMessenger messenger;
    PupilMarksSession session;
};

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
    Fixture f(PupilSubjectBuffer::Kind::Marks);
    auto [buffer, rows, messenger, session] = f.parts();
    QCOMPARE(session.current(), 0);
    QCOMPARE(rows.loads, QList<qint64>{10});
    // 40 -> 39 shows E when stored; the move writes both subjects of the pupil.
    QVERIFY(buffer.storeMark(1, QStringLiteral("39")).stored);
    QCOMPARE(buffer.entries().at(1).grade.toString(), QStringLiteral("E"));
    QVERIFY(session.next());
    QCOMPARE(session.current(), 1);
    QCOMPARE(rows.saves, QList<qint64>{10});
    // Row 0 of what was stored under id 10. Subject 02 is the buffer's entry 1, and its mark and
    // grade go to the separate columns m02 and g02.
    QCOMPARE(rows.stored.value(10).value(0, QStringLiteral("m02")).toString(),
             QStringLiteral("39"));
    QCOMPARE(rows.stored.value(10).value(0, QStringLiteral("g02")).toString(), QStringLiteral("E"));
    QVERIFY(session.last());
    QCOMPARE(session.current(), 2);
    QVERIFY(session.next()); // on the last pupil: saved, stays
    QCOMPARE(session.current(), 2);
    QVERIFY(session.finish());
    // One save for each pupil left: next() wrote 10 and last() wrote 11. Pupil 12 appears twice
    // because next() on the last pupil saves without moving and finish() then saves again.
    QCOMPARE(rows.saves, (QList<qint64>{10, 11, 12, 12}));
    QVERIFY(messenger.entries().isEmpty());
}

void TestPupilMarks::wrongMarkKeepsPupil()
{
    Fixture f(PupilSubjectBuffer::Kind::Marks);
    auto [buffer, rows, messenger, session] = f.parts();
    // 101 is refused but its text stays in the row, and that blocks both next() and finish(). The
    // refusal itself is silent: the two messages counted below come from the two attempts to
    // leave.
    QVERIFY(!buffer.storeMark(0, QStringLiteral("101")).stored);
    QVERIFY(!session.next());
    QVERIFY(!session.finish());
    QCOMPARE(session.current(), 0);
    QCOMPARE(buffer.rows().text(0, QStringLiteral("Markah")), QStringLiteral("101"));
    QCOMPARE(messenger.texts(), QStringList(2, QStringLiteral("Nilai markah tidak sah.")));
    QVERIFY(rows.saves.isEmpty());
    // 100 is still a valid mark, one below the refused 101. Storing it over the wrong text is
    // enough to unblock the move.
    QVERIFY(buffer.storeMark(0, QStringLiteral("100")).stored);
    QVERIFY(session.next());
    QCOMPARE(rows.stored.value(10).value(0, QStringLiteral("m01")).toString(),
             QStringLiteral("100"));
}

void TestPupilMarks::failedSaveKeepsPupil()
{
    Fixture f(PupilSubjectBuffer::Kind::Marks);
    auto [buffer, rows, messenger, session] = f.parts();
    buffer.storeMark(0, QStringLiteral("50"));
    // The mark is valid this time and the fake table refuses the write, so the message differs
    // from the one for a wrong mark while the pupil stays put in the same way.
    rows.failSave = true;
    QVERIFY(!session.next());
    QVERIFY(!session.finish());
    QCOMPARE(session.current(), 0);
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
    Fixture f(PupilSubjectBuffer::Kind::Marks);
    auto [buffer, rows, messenger, session] = f.parts();
    // The windows' search: the input box proposes the last text searched for.
    PupilSearch search;
    QStringList proposed;
    QString answer;
    // Stands in for the input box. It records title, prompt and proposed text joined by bars, and
    // returns whatever answer holds at that moment, so a test steers the next search by changing
    // answer.
    auto box = [&](const QString& title, const QString& prompt, const QString& last) {
        proposed << title + QLatin1Char('|') + prompt + QLatin1Char('|') + last;
        return answer;
    };
    auto find = [&](const QString& t) { return session.firstMatch(t); };
    auto go = [&](int row) { session.moveTo(row); };
    answer = QStringLiteral("chong");
    QCOMPARE(search.run(find, go, messenger, box), PupilSearch::Outcome::Found);
    QCOMPARE(session.current(), 2);
    // The jump goes from pupil 0 straight to pupil 2, so 10 is written and 11, which was never
    // loaded, is not.
    QCOMPARE(rows.saves, QList<qint64>{10});
    answer = QStringLiteral("ZAINAL");
    QCOMPARE(search.run(find, go, messenger, box), PupilSearch::Outcome::NotFound);
    QCOMPARE(session.current(), 2);
    QCOMPARE(messenger.texts(), QStringList{QStringLiteral("Tiada rekod.")});
    QCOMPARE(rows.saves, QList<qint64>{10}); // nothing found: nothing moved, nothing saved
    answer.clear();
    QCOMPARE(search.run(find, go, messenger, box), PupilSearch::Outcome::NoAnswer);
    // A text is proposed again even when it found nobody: ZAINAL is offered in the third box
    // although the second search failed. The first box has nothing to propose.
    QCOMPARE(proposed, (QStringList{QStringLiteral("Cari Murid|Nama murid: |"),
                                    QStringLiteral("Cari Murid|Nama murid: |chong"),
                                    QStringLiteral("Cari Murid|Nama murid: |ZAINAL")}));
}

void TestPupilMarks::grades()
{
    Fixture f(PupilSubjectBuffer::Kind::Grades);
    auto [buffer, rows, messenger, session] = f.parts();
    // A small letter is stored as a capital, so b becomes B, and an empty grade is stored as null
    // and not as an empty text.
    buffer.storeGrade(0, QStringLiteral("b"));
    buffer.storeGrade(1, QString());
    QVERIFY(session.next());
    const DataSet& stored = rows.stored.value(10);
    QCOMPARE(stored.value(0, QStringLiteral("g01")).toString(), QStringLiteral("B"));
    QVERIFY(stored.value(0, QStringLiteral("g02")).isNull());
    QCOMPARE(stored.value(0, QStringLiteral("m01")).toString(), QStringLiteral("85")); // untouched
}

// No widgets are used here, so the main function without a GUI application is enough.
QTEST_GUILESS_MAIN(TestPupilMarks)
#include "tst_pupilmarks.moc"
