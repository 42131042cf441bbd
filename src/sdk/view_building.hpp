#pragma once

// Building the result views from the lists of a content: one result per record, and the
// index lists and (index, flag) pairs read from Boolean masks. Each list is counted first and
// placed once at its exact size, charged to the current budget (kit/byte_budget.hpp), so that
// what it holds is what was charged.

#include "kit/byte_budget.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <vector>

namespace vaxo::detail {

// make(record) for each record, in order; no list for no list. `make` charges what its result
// holds beyond itself.
template <class Para, class Make>
auto mapList(const std::optional<std::vector<Para>> &paras, Make make)
    -> std::optional<std::vector<std::invoke_result_t<Make &, const Para &>>> {
  using Result = std::invoke_result_t<Make &, const Para &>;
  if (!paras) {
    return std::nullopt;
  }
  return makeCharged<Result>(paras->size(), [&](std::vector<Result> &out) {
    for (const auto &para : *paras) {
      out.push_back(make(para));
    }
  });
}

// The set entries of `mask` among its first `end` positions.
inline std::size_t countSet(const std::vector<bool> &mask, std::size_t end) noexcept {
  end = std::min(end, mask.size());
  return static_cast<std::size_t>(
      std::count(mask.begin(), mask.begin() + static_cast<std::ptrdiff_t>(end), true));
}

// The positions of the set entries, ascending.
inline std::vector<std::int32_t> setIndexes(const std::vector<bool> &mask) {
  return makeCharged<std::int32_t>(countSet(mask, mask.size()), [&](auto &out) {
    for (std::size_t i = 0; i < mask.size(); ++i) {
      if (mask[i]) {
        out.push_back(static_cast<std::int32_t>(i));
      }
    }
  });
}

// No list for no mask; an empty list for a mask without set entries.
inline std::optional<std::vector<std::int32_t>>
setIndexes(const std::optional<std::vector<bool>> &mask) {
  if (!mask) {
    return std::nullopt;
  }
  return setIndexes(*mask);
}

// Record{i, flags[i]} for every set entry i of `mask`, ascending. A set entry beyond the end
// of `flags` has no flag to pair with and is left out.
template <class Record>
std::vector<Record> pairSetEntries(const std::vector<bool> &mask, const std::vector<bool> &flags) {
  const std::size_t n = std::min(mask.size(), flags.size());
  return makeCharged<Record>(countSet(mask, n), [&](auto &out) {
    for (std::size_t i = 0; i < n; ++i) {
      if (mask[i]) {
        out.push_back(Record{static_cast<std::int32_t>(i), flags[i]});
      }
    }
  });
}

// Entry i of a list that may be absent or shorter; false where there is none.
inline bool entryOrFalse(const std::optional<std::vector<bool>> &list, std::size_t i) noexcept {
  return list && i < list->size() && (*list)[i];
}

} // namespace vaxo::detail
