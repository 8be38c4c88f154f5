#include "marks/MarkSheet.h"

#include "core/FileCopy.h"
#include "core/OutputPath.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <xlsxwriter.h>

namespace markora {

namespace {

const QString kId = QStringLiteral("ID");
const QString kName = QStringLiteral("Nama Murid");
const QString kBirth = QStringLiteral("No Sijil Lahir");
const QString kMark = QStringLiteral("Markah");

// A spreadsheet program takes a text cell of a .csv that starts with one of these for a
// formula; such a text is written behind an apostrophe, which the import takes off again.
bool looksLikeFormula(const QString& text)
{
    return !text.isEmpty() && QStringLiteral("=+-@\t\r").contains(text.front());
}

QString csvField(QString text)
{
    if (looksLikeFormula(text))
        text.prepend(QLatin1Char('\''));
    if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
        text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')) ||
        text.contains(QLatin1Char(';'))) {
        text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        text = QLatin1Char('"') + text + QLatin1Char('"');
    }
    return text;
}

QString unguarded(const QString& text)
{
    if (text.size() > 1 && text.front() == QLatin1Char('\'') && looksLikeFormula(text.mid(1)))
        return text.mid(1);
    return text;
}

QList<QStringList> headerRows(const MarkSheet& sheet)
{
    return {{QStringLiteral("Sekolah"), sheet.school},
            {QStringLiteral("Ujian"), sheet.test},
            {QStringLiteral("Kelas"), sheet.className},
            {QStringLiteral("Mata Pelajaran"), sheet.subject},
            {}};
}

std::optional<QString> cannotWrite(const QString& path, const QString& reason)
{
    return QStringLiteral("Fail %1 tidak dapat ditulis: %2").arg(path, reason);
}

std::optional<QString> writeCsv(const MarkSheet& sheet, const QString& path)
{
    SaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return cannotWrite(path, file.errorString());
    QString out = QStringLiteral("\uFEFF");
    auto line = [&out](const QStringList& cells) {
        QStringList fields;
        for (const QString& c : cells)
            fields << csvField(c);
        out += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    };
    for (const QStringList& row : headerRows(sheet))
        line(row);
    line(MarkSheet::titles());
    for (const MarkSheet::Line& l : sheet.lines)
        line({QString::number(l.id), l.name, l.birthCertificate, l.mark});
    file.write(out.toUtf8());
    if (!file.commit())
        return cannotWrite(path, file.errorString());
    return std::nullopt;
}

// The workbook as the library writes it, to a file of the library's own naming.
std::optional<QString> writeWorkbook(const MarkSheet& sheet, const QString& path)
{
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* book = workbook_new(file.constData());
    if (!book)
        return QStringLiteral("buku kerja tidak dapat dibuat");
    lxw_worksheet* ws = workbook_add_worksheet(book, "Markah");
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format* title = workbook_add_format(book);
    format_set_bold(title);
    format_set_bottom(title, LXW_BORDER_THIN);
    lxw_format* markCell = workbook_add_format(book);
    format_set_unlocked(markCell);
    format_set_num_format_index(markCell, 49); // text
    format_set_align(markCell, LXW_ALIGN_CENTER);

    auto text = [](const QString& s) { return s.toUtf8(); };
    lxw_row_t r = 0;
    for (const QStringList& row : headerRows(sheet)) {
        for (int c = 0; c < row.size(); ++c)
            worksheet_write_string(ws, r, lxw_col_t(c), text(row.at(c)).constData(),
                                   c == 0 ? bold : nullptr);
        ++r;
    }
    const QStringList& titles = MarkSheet::titles();
    for (int c = 0; c < titles.size(); ++c)
        worksheet_write_string(ws, r, lxw_col_t(c), text(titles.at(c)).constData(), title);
    const lxw_row_t first = ++r;
    int widest = 20;
    for (const MarkSheet::Line& l : sheet.lines) {
        worksheet_write_number(ws, r, 0, double(l.id), nullptr);
        worksheet_write_string(ws, r, 1, text(l.name).constData(), nullptr);
        worksheet_write_string(ws, r, 2, text(l.birthCertificate).constData(), nullptr);
        worksheet_write_string(ws, r, 3, text(l.mark).constData(), markCell);
        widest = qMax(widest, int(l.name.size()));
        ++r;
    }
    worksheet_set_column(ws, 0, 0, 8, nullptr);
    worksheet_set_column(ws, 1, 1, qMin(widest, 90) + 2, nullptr);
    worksheet_set_column(ws, 2, 2, 16, nullptr);
    worksheet_set_column(ws, 3, 3, 10, markCell);
    worksheet_freeze_panes(ws, first, 0);
    if (!sheet.lines.isEmpty()) {
        const QByteArray cell = "D" + QByteArray::number(first + 1);
        const QByteArray formula = "OR(" + cell + "=\"T\",AND(ISNUMBER(VALUE(" + cell +
                                   ")),VALUE(" + cell + ")>=0,VALUE(" + cell + ")<=100,INT(VALUE(" +
                                   cell + "))=VALUE(" + cell + ")))";
        const QByteArray errorTitle = QStringLiteral("Markah").toUtf8();
        const QByteArray errorMessage =
            QStringLiteral("Sila taipkan markah (0 - 100, tak hadir T)").toUtf8();
        lxw_data_validation validation{};
        validation.validate = LXW_VALIDATION_TYPE_CUSTOM_FORMULA;
        validation.value_formula = const_cast<char*>(formula.constData());
        validation.ignore_blank = LXW_VALIDATION_ON;
        validation.error_title = const_cast<char*>(errorTitle.constData());
        validation.error_message = const_cast<char*>(errorMessage.constData());
        worksheet_data_validation_range(ws, first, 3, r - 1, 3, &validation);
    }
    lxw_protection protection{};
    protection.no_select_locked_cells = 0;
    worksheet_protect(ws, nullptr, &protection);
    const lxw_error result = workbook_close(book);
    if (result != LXW_NO_ERROR)
        return QString::fromUtf8(lxw_strerror(result));
    return std::nullopt;
}

// Made in a temporary folder and copied over the target when whole: a failure keeps the old
// file.
std::optional<QString> writeXlsx(const MarkSheet& sheet, const QString& path)
{
    QString reason;
    const bool written = writeThroughTemporary(
        path,
        [&sheet](const QString& file, QString* why) {
            const std::optional<QString> problem = writeWorkbook(sheet, file);
            if (problem && why)
                *why = *problem;
            return !problem;
        },
        &reason);
    if (!written)
        return cannotWrite(path, reason);
    return std::nullopt;
}

} // namespace

const QStringList& MarkSheet::titles()
{
    static const QStringList names{kId, kName, kBirth, kMark};
    return names;
}

std::optional<QString> MarkSheet::write(const QString& path) const
{
    if (const QString refused = OutputPath::refusal(path); !refused.isEmpty())
        return refused;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("csv"))
        return writeCsv(*this, path);
    if (suffix == QLatin1String("xlsx"))
        return writeXlsx(*this, path);
    return QStringLiteral("Fail %1 bukan .xlsx atau .csv.").arg(path);
}

std::optional<FilledMarkSheet> FilledMarkSheet::parse(const QList<QStringList>& rows)
{
    auto column = [](const QStringList& row, const QString& title) {
        for (int c = 0; c < row.size(); ++c)
            if (row.at(c).trimmed().compare(title, Qt::CaseInsensitive) == 0)
                return c;
        return -1;
    };
    for (int r = 0; r < rows.size(); ++r) {
        const int id = column(rows.at(r), kId);
        const int name = column(rows.at(r), kName);
        const int mark = column(rows.at(r), kMark);
        if (id < 0 || name < 0 || mark < 0)
            continue;
        FilledMarkSheet out;
        for (int l = r + 1; l < rows.size(); ++l) {
            const QStringList& row = rows.at(l);
            auto cell = [&row](int c) {
                return c < row.size() ? unguarded(row.at(c).trimmed()) : QString();
            };
            Line line{l + 1, cell(id), cell(name), cell(mark)};
            // Lines left wholly empty (below the pupils, between them) are not lines.
            if (line.id.isEmpty() && line.name.isEmpty() && line.mark.isEmpty())
                continue;
            out.lines << line;
        }
        return out;
    }
    return std::nullopt;
}

} // namespace markora
