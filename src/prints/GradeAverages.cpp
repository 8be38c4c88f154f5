#include "GradeAverages.h"

#include "data/SubjectStore.h"

namespace markora {

std::optional<double> GradeAverages::gpmp(int a, int b, int c, int d, int e)
{
    return average(weightSum(a, b, c, d, e), static_cast<long long>(a) + b + c + d + e);
}

long long GradeAverages::weightSum(int a, int b, int c, int d, int e)
{
    return static_cast<long long>(a) + 2LL * b + 3LL * c + 4LL * d + 5LL * e;
}

std::optional<double> GradeAverages::percent(int part, int whole)
{
    if (whole <= 0)
        return std::nullopt;
    return 100.0 * part / whole;
}

std::optional<double> GradeAverages::average(long long weights, long long candidates)
{
    if (candidates <= 0)
        return std::nullopt;
    return static_cast<double>(weights) / static_cast<double>(candidates);
}

bool GradeAverages::countedInResults(const QString& ambilKira, ExamLevel examLevel)
{
    return examLevel == ExamLevel::RealExamination || Subject::countsByText(ambilKira);
}

std::optional<double> GradeAverages::gps(const QList<SubjectGrades>& subjects)
{
    long long weights = 0;
    long long candidates = 0;
    for (const SubjectGrades& s : subjects) {
        if (!s.counted)
            continue;
        weights += weightSum(s.a, s.b, s.c, s.d, s.e);
        candidates += static_cast<long long>(s.a) + s.b + s.c + s.d + s.e;
    }
    return average(weights, candidates);
}

QString GradeAverages::gpsNote()
{
    return QStringLiteral(
        "GPS (Gred Purata Sekolah) = jumlah (1A + 2B + 3C + 4D + 5E) mata pelajaran yang diambil "
        "kira / jumlah calon (A hingga E) mata pelajaran itu. Bagi UPSR hanya mata pelajaran "
        "yang diambil kira (AmbilKira YA) masuk ke dalam GPS; bagi UPSR SEBENAR semua mata "
        "pelajaran. Semakin kecil nilainya, semakin baik pencapaiannya.");
}

} // namespace markora
