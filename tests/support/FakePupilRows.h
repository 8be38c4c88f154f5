#pragma once

// A test table of three pupils for entry by pupil, kept in memory, and the class's pupils.
#include "core/DataSet.h"
#include "marks/PupilMarksSession.h"
#include "results/GradingScheme.h"

#include <QHash>

namespace markora::test {

// Rows of three pupils, each with the subjects 01 and 02; the save can be made to fail.
class FakeRows : public PupilMarksSession::Rows
{
public:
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
    std::optional<DataSet> load(qint64 pupil) override
    {
        loads << pupil;
        return stored.value(pupil);
    }
    std::optional<QString> save(qint64 pupil, PupilSubjectBuffer::Kind kind,
                                const QList<PupilSubjectBuffer::Entry>& entries) override
    {
        if (failSave)
            return QStringLiteral("Transaksi gagal.\rSila cuba lagi.");
        DataSet& row = stored[pupil];
        for (const auto& e : entries) {
            if (kind == PupilSubjectBuffer::Kind::Marks)
                row.setValue(0, QLatin1Char('m') + e.code, e.mark.toVariant());
            row.setValue(0, QLatin1Char('g') + e.code, e.grade);
        }
        saves << pupil;
        return std::nullopt;
    }
    QHash<qint64, DataSet> stored;
    QList<qint64> loads, saves;
    bool failSave = false;
};

inline DataSet pupils()
{
    DataSet p({QStringLiteral("ID"), QStringLiteral("NamaMurid"), QStringLiteral("NoSijilLahir")});
    p.appendRow({10, QStringLiteral("AHMAD BIN ALI"), QStringLiteral("A1")});
    p.appendRow({11, QStringLiteral("BALA A/L MUTHU"), QStringLiteral("A2")});
    p.appendRow({12, QStringLiteral("CHONG MEI"), QStringLiteral("A3")});
    return p;
}

inline GradingScheme scheme()
{
    GradingScheme s;
    s.set(QStringLiteral("01"), SubjectBounds{{80, 65, 50, 40}});
    s.set(QStringLiteral("02"), SubjectBounds{{80, 65, 50, 40}});
    return s;
}

} // namespace markora::test
