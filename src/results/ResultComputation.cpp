#include "results/ResultComputation.h"

#include "data/SubjectStore.h"

namespace markora {

namespace {

// A stored mark that is, as a whole, a decimal whole number: digits only, no sign and no
// blank around them (leading zeros read as the number). Longer than any mark can be: none.
std::optional<int> wholeNumber(QByteArrayView mark)
{
    if (mark.isEmpty() || mark.size() > 9)
        return std::nullopt;
    int value = 0;
    for (const char c : mark) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The working counts of one row.
struct Tally
{
    int grade[6] = {}; // A, B, C, D, E, T
    int counted = 0;
    const QString* failedCode = nullptr;

    // Counts a grade that is exactly one of A to E or T; remembers the last D or E.
    void addGrade(QByteArrayView g, const QString& code)
    {
        if (g.size() != 1)
            return;
        const char c = g.front();
        if (c >= 'A' && c <= 'E')
            ++grade[c - 'A'];
        else if (c == 'T')
            ++grade[5];
        if (c == 'D' || c == 'E')
            failedCode = &code;
    }
    int weighted() const
    {
        return grade[0] + 2 * grade[1] + 3 * grade[2] + 4 * grade[3] + 5 * grade[4];
    }
};

// Whether the compulsory subject's grade lies from "A" to `last`, compared on the stored bytes
// as texts (a null or empty grade lies below "A").
int passedCompulsory(const QList<SubjectValue>& subjects, char last)
{
    for (const SubjectValue& s : subjects) {
        if (!s.compulsory)
            continue;
        const QByteArrayView g = s.grade.bytes();
        const char upper[1] = {last};
        return g.compare(QByteArrayView("A")) >= 0 && g.compare(QByteArrayView(upper, 1)) <= 0 ? 1
                                                                                               : 0;
    }
    return 0;
}

ResultColumns columnsOf(const Tally& t, const EarlierResults& earlier)
{
    ResultColumns r;
    r.bilA = t.grade[0];
    r.bilB = t.grade[1];
    r.bilC = t.grade[2];
    r.bilD = t.grade[3];
    r.bilE = t.grade[4];
    r.bilT = t.grade[5];
    r.semuaA = r.bilA > 0 && r.bilB + r.bilC + r.bilD + r.bilE + r.bilT == 0 ? 1 : 0;
    r.semuaLulus = r.bilA + r.bilB + r.bilC > 0 && r.bilD + r.bilE + r.bilT == 0 ? 1 : 0;
    r.gagalSatu = r.bilD + r.bilE == 1 ? 1 : 0;
    r.mpGagalSatu =
        r.gagalSatu == 1 && t.failedCode ? QVariant(*t.failedCode) : earlier.mpGagalSatu;
    r.jumlah = earlier.jumlah;
    r.peratus = earlier.peratus;
    r.jumlahMP = t.counted;
    return r;
}

} // namespace

ResultColumns computeSchoolTest(const QList<SubjectValue>& subjects, const EarlierResults& earlier)
{
    Tally t;
    qint64 total = 0;
    int numeric = 0;
    for (const SubjectValue& s : subjects) {
        if (!Subject::countsByText(s.ambilKira) || s.mark.isNull())
            continue;
        t.addGrade(s.grade.bytes(), s.code);
        const QByteArrayView mark = s.mark.bytes();
        if (mark == QByteArrayView("T")) {
            ++t.counted;
        } else if (const std::optional<int> value = wholeNumber(mark)) {
            total += *value;
            ++t.counted;
            ++numeric;
        }
    }
    ResultColumns r = columnsOf(t, earlier);
    r.jumlah = total;
    r.peratus = r.jumlahMP == 0 ? 0.0 : double(total) / double(r.jumlahMP);
    r.gp = numeric == 0 ? 0.0 : double(t.weighted()) / double(numeric);
    r.wajibLulus = passedCompulsory(subjects, 'C');
    return r;
}

ResultColumns computeRealExam(const QList<SubjectValue>& subjects, const EarlierResults& earlier)
{
    Tally t;
    for (const SubjectValue& s : subjects) {
        if (s.grade.isNull())
            continue;
        const QByteArrayView g = s.grade.bytes();
        t.addGrade(g, s.code);
        if (!g.isEmpty() && g != QByteArrayView("R") && g != QByteArrayView("T"))
            ++t.counted;
    }
    ResultColumns r = columnsOf(t, earlier);
    r.gp = r.jumlahMP == 0 ? 0.0 : double(t.weighted()) / double(r.jumlahMP);
    r.wajibLulus = passedCompulsory(subjects, 'D');
    return r;
}

} // namespace markora
