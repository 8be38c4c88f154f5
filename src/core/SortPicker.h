#pragma once

#include "core/SortKey.h"

#include <optional>

namespace markora {

// The pupils' sort-order picker: the chosen keys, first priority first (empty: confirmed with
// no choice), nullopt on Cancel.
class SortPicker
{
public:
    virtual ~SortPicker() = default;
    virtual std::optional<SortOrder> pickSortOrder() = 0;
};

} // namespace markora
