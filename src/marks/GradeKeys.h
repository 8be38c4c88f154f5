#pragma once

#include <optional>
#include <QChar>

namespace markora {

// The key filters of the entry grids, for a character key typed in the editable column: the
// character becomes upper case, then only backspace, Enter and the characters of the column
// pass (nullopt: dropped).
//   mark column:  the digits 0 to 9 and T
//   grade column: A to E, R and T
class GradeKeys
{
public:
    static std::optional<QChar> mark(QChar typed);
    static std::optional<QChar> grade(QChar typed);
};

} // namespace markora
