#pragma once

// Building the result views from the lists of a content: one result per record, and the
// index lists and (index, flag) pairs read from Boolean masks. What a view's lists will hold is
// counted against the message's budget before they are made.

#include "kit/byte_budget.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <vector>

namespace vaxo::detail {

// make(record) for each record, in order; no list for no list. `make` counts what its result
// holds beyond itself.
template <class Para, class Make>
auto mapList(const std::optional<std::vector<Para>> &paras, ByteBudget &budget, Make make)
    -> std::optional<std::vector<std::invoke_result_t<Make &, const Para &>>> {
  using Result = std::invoke_result_t<Make &, const Para &>;
  if (!paras) {
    return std::nullopt;
  }
  budget.spendArrayOf<Result>(paras->size());
  std::vector<Result> out;
  out.reserve(paras->size());
  for (const auto &para : *paras) {
    out.push_back(make(para));
  }
  return out;
}

// A list read from a mask holds at most one entry per position of the mask, which is what the
// budget is charged: counting the set entries would cost a pass over every mask, and only a
// hostile message has masks longer than a few words.
inline std::size_t positions(const std::vector<bool> &mask) noexcept { return mask.size(); }
inline std::size_t positions(const std::optional<std::vector<bool>> &mask) noexcept {
  return mask ? mask->size() : 0;
}

// The positions of the set entries, ascending.
inline std::vector<std::int32_t> setIndexes(const std::vector<bool> &mask) {
  std::vector<std::int32_t> out;
  for (std::size_t i = 0; i < mask.size(); ++i) {
    if (mask[i]) {
      out.push_back(static_cast<std::int32_t>(i));
    }
  }
  return out;
}

// No list for no mask; an empty list for a mask without set entries.
inline std::optional<std::vector<std::int32_t>>
setIndexes(const std::optional<std::vector<bool>> &mask) {
  if (!mask) {
    return std::nullopt;
  }
  return setIndexes(*mask);
}

// The same, counted first.
inline std::optional<std::vector<std::int32_t>>
setIndexes(const std::optional<std::vector<bool>> &mask, ByteBudget &budget) {
  budget.spendArrayOf<std::int32_t>(positions(mask));
  return setIndexes(mask);
}

// Record{i, flags[i]} for every set entry i of `mask`, ascending. A set entry beyond the end
// of `flags` has no flag to pair with and is left out.
template <class Record>
std::vector<Record> pairSetEntries(const std::vector<bool> &mask, const std::vector<bool> &flags) {
  std::vector<Record> out;
  const std::size_t n = std::min(mask.size(), flags.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (mask[i]) {
      out.push_back(Record{static_cast<std::int32_t>(i), flags[i]});
    }
  }
  return out;
}

// Entry i of a list that may be absent or shorter; false where there is none.
inline bool entryOrFalse(const std::optional<std::vector<bool>> &list, std::size_t i) noexcept {
  return list && i < list->size() && (*list)[i];
}

} // namespace vaxo::detail
