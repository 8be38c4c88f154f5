#include "pupils/PupilFields.h"

#include "data/PupilStore.h"
#include "pupils/PupilChoices.h"

namespace markora {

namespace {

const PupilFields::Field* fieldOf(const QString& column)
{
    for (const PupilFields::Field& f : PupilFields::all())
        if (f.column.compare(column, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

} // namespace

const QList<PupilFields::Field>& PupilFields::all()
{
    static const QList<Field> fields = [] {
        // The captions by column; the window's labels where a field has one of its own.
        const QList<Field> named = {
            {PupilStore::namaMurid(), QStringLiteral("Nama Murid"), QStringLiteral("Nama Murid")},
            {PupilStore::noSijilLahir(), QStringLiteral("Nombor Sijil Lahir"),
             QStringLiteral("Nombor Sijil Lahir")},
            {PupilStore::angkaGiliran(), QStringLiteral("Angka Giliran"),
             QStringLiteral("Angka Giliran")},
            {PupilStore::kelas(), QStringLiteral("Kelas"), QString()},
            {PupilStore::jantina(), QStringLiteral("Jantina"), QStringLiteral("Jantina")},
            {QStringLiteral("Ras"), QStringLiteral("Keturunan"), QStringLiteral("Keturunan")},
            {QStringLiteral("Agama"), QStringLiteral("Agama"), QStringLiteral("Agama")},
            {PupilStore::namaWaris(), QStringLiteral("Nama Waris"), QStringLiteral("Nama Waris")},
            {QStringLiteral("Alamat1"), QStringLiteral("Alamat 1"), QStringLiteral("Alamat")},
            {QStringLiteral("Alamat2"), QStringLiteral("Alamat 2"), QString()},
            {QStringLiteral("Poskod"), QStringLiteral("Poskod"),
             QStringLiteral("Poskod dan Bandar")},
            {QStringLiteral("Bandar"), QStringLiteral("Bandar"), QString()},
            {QStringLiteral("Negeri"), QStringLiteral("Negeri"), QStringLiteral("Negeri")},
            {QStringLiteral("Telefon"), QStringLiteral("No Telefon"), QStringLiteral("No Telefon")},
        };
        // In the store's order, every column of it (one the table above lacks by its name).
        QList<Field> ordered;
        for (const QString& column : PupilStore::insertColumns()) {
            Field f{column, column, QString()};
            for (const Field& n : named)
                if (n.column.compare(column, Qt::CaseInsensitive) == 0)
                    f = Field{column, n.caption, n.label};
            ordered << f;
        }
        return ordered;
    }();
    return fields;
}

QString PupilFields::caption(const QString& column)
{
    const Field* f = fieldOf(column);
    return f ? f->caption : column;
}

QString PupilFields::label(const QString& column)
{
    const Field* f = fieldOf(column);
    return f ? f->label : QString();
}

QString PupilFields::comparable(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (c.isLetterOrNumber())
            out += c;
    return out.toCaseFolded();
}

QString PupilFields::columnOfHeading(const QString& heading)
{
    const QString wanted = comparable(heading);
    if (wanted.isEmpty())
        return {};
    // A name or caption first: "Poskod" is the postcode even though the window's label
    // "Poskod dan Bandar" starts the same way.
    for (const Field& f : all())
        if (comparable(f.column) == wanted || comparable(f.caption) == wanted)
            return f.column;
    for (const Field& f : all())
        if (!f.label.isEmpty() && comparable(f.label) == wanted)
            return f.column;
    return {};
}

QStringList PupilFields::choices(const QString& column)
{
    const QString c = column.toCaseFolded();
    if (c == PupilStore::jantina().toCaseFolded())
        return PupilChoices::genders();
    if (c == QLatin1String("ras"))
        return PupilChoices::races();
    if (c == QLatin1String("agama"))
        return PupilChoices::religions();
    if (c == QLatin1String("negeri"))
        return PupilChoices::states();
    return {};
}

std::optional<QString> PupilFields::choiceOf(const QString& column, const QString& text)
{
    const QString wanted = comparable(text);
    if (wanted.isEmpty())
        return std::nullopt;
    const QStringList list = choices(column);
    for (const QString& item : list)
        if (comparable(item) == wanted)
            return item;
    // Jantina is often written by its letter: L for LELAKI, P for PEREMPUAN.
    if (column.compare(PupilStore::jantina(), Qt::CaseInsensitive) == 0 && wanted.size() == 1)
        for (const QString& item : list)
            if (comparable(item.left(1)) == wanted)
                return item;
    return std::nullopt;
}

} // namespace markora
