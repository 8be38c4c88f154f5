#pragma once

#include "data/TestRegistry.h"

#include <QString>
#include <QStringList>

namespace markora {

class Tdata;

// What the test picker offers: the test registry in name order, and the row of the test
// that is selected. Every user sees every test.
class TestChoices
{
public:
    // Reads the registry; a registry that cannot be read offers no test.
    explicit TestChoices(Tdata& data);

    bool isEmpty() const { return m_tests.isEmpty(); }
    QStringList names() const; // NamaUjian, in query order

    // Narrows to one test (by its position in names()); -1 selects none.
    void select(int row);
    int selected() const { return m_selected; }
    QString selectedName() const;
    std::optional<ExamLevel> selectedExamLevel() const; // Peringkat; none when none is selected
    QString selectedDescription() const;                // Keterangan; empty when null

    // The state of the selected test's results ("Diproses 04/01/2027 10:15"); empty when
    // none is selected or the state could not be read.
    QString selectedState() const;
    // The lines under the list: "Peringkat: UPSR SEBENAR" + "\r" + "Keterangan:" + text, and
    // "\r" + "Keputusan: " + the state when it was read.
    QString infoText() const;
    static QString infoText(const std::optional<ExamLevel>& examLevel, const QString& description);

private:
    QList<RegisteredTest> m_tests;
    QStringList m_states; // ResultState::caption() of each test, empty when unread
    int m_selected = -1;
};

} // namespace markora
