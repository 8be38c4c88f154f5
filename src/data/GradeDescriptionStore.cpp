#include "data/GradeDescriptionStore.h"

#include "core/SqlStatement.h"

namespace markora {

QStringList GradeDescriptionStore::columns()
{
    return {gred(), peringkat(), gredDisplay(), keterangan()};
}

std::optional<QList<GradeDescription>>
GradeDescriptionStore::all(Tdata& data, const std::optional<ExamLevel>& examLevel, QString* error)
{
    QString sql = QStringLiteral("select ") + columns().join(QStringLiteral(", ")) +
                  QStringLiteral(" from ") + table();
    QVariantList values;
    if (examLevel) {
        sql += QStringLiteral(" where ") + examLevelFilter();
        values << examLevelNumber(*examLevel);
    }
    sql += QStringLiteral(" order by ") + gred() + QStringLiteral(", ") + peringkat();
    const SqlResult r = SqlStatement::select(data, sql, values);
    if (!r) {
        if (error)
            *error = r.error;
        return std::nullopt;
    }
    QList<GradeDescription> rows;
    for (int i = 0; i < r.rows.rowCount(); ++i)
        rows << GradeDescription{r.rows.text(i, gred()),
                                 examLevelFromStored(r.rows.value(i, peringkat())),
                                 r.rows.text(i, gredDisplay()), r.rows.text(i, keterangan())};
    return rows;
}

bool GradeDescriptionStore::insert(Tdata& data, const GradeDescription& row, QString* error)
{
    const SqlResult r = SqlStatement::exec(
        data,
        QStringLiteral("insert into ") + table() + QStringLiteral(" (") +
            columns().join(QStringLiteral(", ")) + QStringLiteral(") values (?, ?, ?, ?)"),
        {row.grade, row.examLevel ? QVariant(examLevelNumber(*row.examLevel)) : QVariant(),
         row.display, row.description});
    if (!r && error)
        *error = r.error;
    return r.ok;
}

bool GradeDescriptionStore::setDescription(Tdata& data, const QString& grade, ExamLevel examLevel,
                                           const QString& description, QString* error)
{
    const SqlResult r =
        SqlStatement::exec(data,
                           QStringLiteral("update ") + table() + QStringLiteral(" set ") +
                               keterangan() + QStringLiteral(" = ? where ") + gred() +
                               QStringLiteral(" = ? and ") + peringkat() + QStringLiteral(" = ?"),
                           {description, grade, examLevelNumber(examLevel)});
    if (!r && error)
        *error = r.error;
    return r.ok && r.rowsAffected == 1;
}

} // namespace markora
