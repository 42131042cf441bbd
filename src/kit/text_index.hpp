#pragma once

// The key lookup of the readers that walk the members of a received object once and find each
// key's row: the library's one table of fixed texts.

#include <vaxo/kit/text_table.hpp>

#include <cstddef>

namespace vaxo::detail {

template <std::size_t N> using TextIndex = TextTable<N>;

} // namespace vaxo::detail
