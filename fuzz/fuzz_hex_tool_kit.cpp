// Feeds arbitrary text to the hex readers and checks that every form they produce agrees with
// the others. The first byte picks the expected length; the rest is the text, and each of its
// bytes is also read as one signed 8-bit index for the index-list forms: -128 to 127 covers the
// negative indexes that are skipped and masks of up to 32 digits across two 64-bit words, while
// every list stays small, so the fuzzer spends its time exploring rather than allocating.
#include <vaxo/kit/hex_tool_kit.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

void check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

bool isHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// `back` holds `list` followed by nothing but false entries.
bool extends(const std::vector<bool> &back, const std::vector<bool> &list) {
  if (back.size() < list.size()) {
    return false;
  }
  for (std::size_t i = 0; i < back.size(); ++i) {
    if (back[i] != (i < list.size() && list[i])) {
      return false;
    }
  }
  return true;
}

void checkText(std::string_view text, std::int32_t expectLength) {
  using vaxo::HexToolKit;
  bool allDigits = true;
  for (const char c : text) {
    allDigits = allDigits && isHexDigit(c);
  }

  const auto list = HexToolKit::hexStringToBoolList(text, expectLength);
  check(list.has_value() == allDigits);
  if (list) {
    const std::size_t minimum = expectLength > 0 ? static_cast<std::size_t>(expectLength) : 0;
    check(list->size() == std::max(4 * text.size(), minimum));
    const auto written = HexToolKit::boolListToHexString(*list);
    const auto back = HexToolKit::hexStringToBoolList(written, 0);
    check(back.has_value() && (extends(*back, *list) || extends(*list, *back)));
  }

  const auto number = HexToolKit::hexStringToULong(text);
  const auto digits = !text.empty() && text.front() == '+' ? text.substr(1) : text;
  if (number) {
    const auto digitList = HexToolKit::hexStringToBoolList(digits, 0);
    check(digitList.has_value() && HexToolKit::boolListToLong(*digitList) == *number);
    check(HexToolKit::longToBoolList(*number, 0).size() <= 64);
  } else {
    bool digitsOnly = !digits.empty();
    for (const char c : digits) {
      digitsOnly = digitsOnly && isHexDigit(c);
    }
    // Only an overflow may refuse a text of digits.
    if (digitsOnly) {
      check(digits.find_first_not_of('0') != std::string_view::npos &&
            digits.size() - digits.find_first_not_of('0') > 16);
    }
  }
}

void checkIndexes(std::string_view bytes) {
  using vaxo::HexToolKit;
  std::vector<std::int32_t> indexes;
  indexes.reserve(bytes.size());
  for (const char byte : bytes) {
    indexes.push_back(static_cast<std::int8_t>(byte));
  }
  const auto text = HexToolKit::indexListToHexString(indexes);
  const auto list = HexToolKit::indexListToBoolList(indexes);
  const auto read = HexToolKit::hexStringToBoolList(text, 0);
  check(read.has_value() && *read == list);
  for (const auto index : indexes) {
    if (index >= 0) {
      check(list.at(static_cast<std::size_t>(index)));
    }
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0) {
    checkText({}, 0);
    return 0;
  }
  const auto expectLength = static_cast<std::int32_t>(static_cast<std::int8_t>(data[0]));
  const std::string_view text(reinterpret_cast<const char *>(data + 1), size - 1);
  checkText(text, expectLength);
  checkIndexes(text);
  return 0;
}
