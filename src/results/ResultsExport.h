#pragma once

#include <optional>
#include <QString>
#include <QStringList>

namespace markora {

struct AppServices;

// The result columns of the current test (login context), one line per pupil who has a row
// and is in murid$, written to a .csv or .xlsx file for the district's own sheets. The
// classes are those the user may choose: the classes with pupils in the test, narrowed by
// his access level as the class pickers narrow (a class teacher his class, a Darjah
// supervisor his Darjah). Every message goes through the services' messenger.
class ResultsExport
{
public:
    explicit ResultsExport(AppServices& services);

    // Writes the pupils of `classCodes` (nullopt: every class the user may choose) to `path`.
    // Refused, with nothing written, for a file that is not .csv or .xlsx, a test whose
    // results are not processed, or a class the user may not choose. False when nothing
    // was written (said).
    bool write(const QString& path, const std::optional<QStringList>& classCodes);

    static QString notOfferedMessage(const QString& classCode)
    {
        return QStringLiteral("Kelas %1 tiada dalam senarai kelas yang boleh dipilih.")
            .arg(classCode);
    }
    static QString noClassesMessage(const QString& test)
    {
        return QStringLiteral("Tiada kelas yang boleh dipilih dalam ujian %1.").arg(test);
    }
    static QString readFailedMessage(const QString& test)
    {
        return QStringLiteral("Gagal membaca keputusan ujian %1.").arg(test);
    }
    static QString writtenMessage(const QString& path, int pupils)
    {
        return QStringLiteral("Keputusan telah ditulis ke %1 (%2 murid).").arg(path).arg(pupils);
    }

private:
    AppServices& m_services;
};

} // namespace markora
