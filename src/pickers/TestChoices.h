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
    int selectedExamLevel() const;       // Peringkat; 0 when none is selected
    QString selectedDescription() const; // Keterangan; empty when null

    // The two lines under the list: "Peringkat: UPSR SEBENAR" + "\r" + "Keterangan:" + text.
    QString infoText() const;
    static QString infoText(int examLevel, const QString& description);

private:
    QList<RegisteredTest> m_tests;
    int m_selected = -1;
};

} // namespace markora
