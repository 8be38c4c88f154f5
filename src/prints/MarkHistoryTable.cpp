#include "prints/MarkHistoryTable.h"

namespace markora {

namespace {

QString valueText(const QVariant& mark, const QVariant& grade)
{
    const QString m = mark.isNull() ? QStringLiteral("-") : mark.toString();
    const QString g = grade.isNull() ? QStringLiteral("-") : grade.toString();
    return m + QLatin1Char(' ') + g;
}

QStringList cells(const MarkHistoryEntry& e)
{
    return {e.when.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
            e.login,
            e.workstation,
            QString::number(e.pupilId),
            e.namaMurid,
            e.kelas,
            e.code,
            valueText(e.oldMark, e.oldGrade),
            valueText(e.newMark, e.newGrade),
            e.action};
}

const QStringList& headings()
{
    static const QStringList h = {QStringLiteral("Masa"),       QStringLiteral("Login"),
                                  QStringLiteral("Stesen"),     QStringLiteral("ID Murid"),
                                  QStringLiteral("Nama Murid"), QStringLiteral("Kelas"),
                                  QStringLiteral("Kod MP"),     QStringLiteral("Lama"),
                                  QStringLiteral("Baru"),       QStringLiteral("Tindakan")};
    return h;
}

} // namespace

sheets::SheetTable MarkHistoryTable::build(const QList<MarkHistoryEntry>& entries)
{
    sheets::SheetTable table;
    table.sheetName = QStringLiteral("Sejarah");
    table.headings = headings();
    for (const MarkHistoryEntry& e : entries) {
        QVariantList row;
        for (const QString& cell : cells(e))
            row << cell;
        row[3] = e.pupilId;
        table.rows << row;
    }
    return table;
}

DataSet MarkHistoryTable::dataSet(const QList<MarkHistoryEntry>& entries)
{
    DataSet set({QStringLiteral("Masa"), QStringLiteral("NamaLogin"), QStringLiteral("Stesen"),
                 QStringLiteral("IDMurid"), QStringLiteral("NamaMurid"), QStringLiteral("Kelas"),
                 QStringLiteral("KodMP"), QStringLiteral("Lama"), QStringLiteral("Baru"),
                 QStringLiteral("Tindakan")});
    for (const MarkHistoryEntry& e : entries) {
        QVariantList row;
        for (const QString& cell : cells(e))
            row << cell;
        set.appendRow(row);
    }
    return set;
}

QStringList MarkHistoryTable::lines(const QList<MarkHistoryEntry>& entries)
{
    QStringList out{headings().join(QStringLiteral("  "))};
    for (const MarkHistoryEntry& e : entries)
        out << cells(e).join(QStringLiteral("  "));
    return out;
}

} // namespace markora
