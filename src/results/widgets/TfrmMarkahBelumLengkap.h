#pragma once

#include "core/ExamLevel.h"
#include "ui/StandardDialog.h"

#include <QList>

class QTableWidget;

namespace markora {

struct MissingLine;

// "Semakan Markah Belum Lengkap": what is still missing in a test before its results are
// processed, one line per class and subject (the class, the subject, the pupils missing and
// their names when few), with "Teruskan" (accept) and "Batal". Built over the lines it shows.
class TfrmMarkahBelumLengkap : public StandardDialog
{
    Q_OBJECT
public:
    TfrmMarkahBelumLengkap(const QString& testName, ExamLevel examLevel,
                           const QList<MissingLine>& lines, QWidget* parent = nullptr);

    static QString caption() { return QStringLiteral("Semakan Markah Belum Lengkap"); }
    // The line above the table: "Markah belum diisi bagi ujian PPT2026 (7 murid):" (grades
    // in the real examination).
    static QString headingText(const QString& testName, ExamLevel examLevel, int pupils);
    QTableWidget* table() const { return m_table; }

private:
    QTableWidget* m_table = nullptr;
};

} // namespace markora
