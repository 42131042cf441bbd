#include <vaxo/sdk/user_action.hpp>

#include <vaxo/protocol/device_type_classify.hpp>

#include <cstddef>

namespace vaxo {
namespace {

const std::vector<bool> &orEmpty(const std::optional<std::vector<bool>> &list) {
  static const std::vector<bool> empty;
  return list ? *list : empty;
}

// A colour lamp's one parameter entry takes the first four or five words as its colour bytes;
// with fewer than four words the colour stays 0.
ParaStructure colourWord(const std::vector<ParaStructure> &words) {
  using RgbwType = ParaStructure::RgbwType;
  ParaStructure word;
  if (words.size() >= 4) {
    const RgbwType channels[] = {RgbwType::Red, RgbwType::Green, RgbwType::Blue, RgbwType::Bright,
                                 RgbwType::W};
    const std::size_t used = words.size() >= 5 ? 5 : 4;
    for (std::size_t c = 0; c < used; ++c) {
      word.setColor(channels[c], words[c].getRawValue());
    }
  }
  return word;
}

} // namespace

UserAction::UserAction(const UserActionPara &userActionPara)
    : devType(userActionPara.devType), actionIndex(userActionPara.actionIndex) {
  const auto &rlyMask = orEmpty(userActionPara.rlyMask);
  const auto &rlyAction = orEmpty(userActionPara.rlyAction);
  const auto &paraMask = orEmpty(userActionPara.paraMask);
  static const std::vector<ParaStructure> noWords;
  const auto &words = userActionPara.paraList ? *userActionPara.paraList : noWords;
  if (rlyMask.empty() || paraMask.empty()) {
    return;
  }
  const bool colourLamp =
      DeviceTypeClassify::isRGBLampDevice(devType) || DeviceTypeClassify::isRGBWLampDevice(devType);
  auto &list = applianceParaList.emplace();
  std::size_t nextWord = 0; // the words are packed: one per set parameter bit
  for (std::size_t i = 0; i < rlyMask.size(); ++i) {
    UserActionAppliancePara entry;
    entry.applianceIndex = static_cast<std::int32_t>(i);
    entry.action = rlyMask[i] && i < rlyAction.size() && rlyAction[i];
    if (i < paraMask.size() && paraMask[i]) {
      if (colourLamp) {
        entry.para = colourWord(words);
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
