#include <vaxo/sdk/user_action.hpp>

#include "kit/byte_budget.hpp"
#include "sdk/para_word.hpp"

#include <algorithm>
#include <cstddef>
#include <span>

namespace vaxo {
namespace {

template <class T> const std::vector<T> &orEmpty(const std::optional<std::vector<T>> &list) {
  // Never destroyed: a background parse may still run while the process exits.
  static const std::vector<T> &empty = *new std::vector<T>();
  return list ? *list : empty;
}

} // namespace

UserAction::UserAction(const UserActionPara &userActionPara)
    : devType(userActionPara.devType), actionIndex(userActionPara.actionIndex) {
  const auto &rlyMask = orEmpty(userActionPara.rlyMask);
  const auto &rlyAction = orEmpty(userActionPara.rlyAction);
  const auto &paraMask = orEmpty(userActionPara.paraMask);
  const auto &words = orEmpty(userActionPara.paraList);
  if (rlyMask.empty() || paraMask.empty()) {
    return;
  }
  const bool colourLamp = detail::isColourLamp(devType);
  // One entry per relay position; a colour lamp's list ends at its first parameter bit.
  std::size_t entries = rlyMask.size();
  if (colourLamp) {
    const std::size_t n = std::min(rlyMask.size(), paraMask.size());
    const auto first =
        std::find(paraMask.begin(), paraMask.begin() + static_cast<std::ptrdiff_t>(n), true);
    if (first != paraMask.begin() + static_cast<std::ptrdiff_t>(n)) {
      entries = static_cast<std::size_t>(first - paraMask.begin()) + 1;
    }
  }
  auto &list = applianceParaList.emplace();
  detail::reserveCharged(list, entries);
  std::size_t nextWord = 0; // the words are packed: one per set parameter bit
  for (std::size_t i = 0; i < rlyMask.size(); ++i) {
    UserActionAppliancePara entry;
    entry.applianceIndex = static_cast<std::int32_t>(i);
    entry.action = rlyMask[i] && i < rlyAction.size() && rlyAction[i];
    if (i < paraMask.size() && paraMask[i]) {
      if (colourLamp) {
        // The lamp's one parameter entry takes the first four or five words as colour bytes.
        entry.para = detail::colourWordOf(std::span<const ParaStructure>(words),
                                          [](const ParaStructure &w) { return w.getRawValue(); });
        list.push_back(entry);
        return;
      }
      // A parameter bit without a word left gives the appliance a word of 0.
      if (nextWord < words.size()) {
        entry.para = words[nextWord];
      }
      ++nextWord;
    }
    list.push_back(entry);
  }
}

} // namespace vaxo
