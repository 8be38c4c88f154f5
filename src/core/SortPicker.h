#pragma once

#include "core/ExamLevel.h"
#include "core/ResultListOrder.h"
#include "core/SortKey.h"

#include <optional>

namespace markora {

// The pupils' sort-order pickers. Each hands back what was confirmed and nullopt on Cancel.
class SortPicker
{
public:
    virtual ~SortPicker() = default;
    // The pupils' order: the chosen keys, first priority first (empty: confirmed with no
    // choice).
    virtual std::optional<SortOrder> pickSortOrder() = 0;
    // The result lists' extra columns and order, offered for the exam level.
    virtual std::optional<ResultListOrder> pickResultListOrder(ExamLevel examLevel) = 0;
};

} // namespace markora
