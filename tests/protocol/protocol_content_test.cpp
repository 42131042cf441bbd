/*
 * Checks a message container whose parts are optional and which freezes into a shared pointer to
 * const. Compile-time checks show that an open handle allows changes at several depths, that a
 * frozen one refuses the same changes, and that the types have no comparison, hash or stream
 * output. The run-time tests then freeze an empty container and a filled one and read the values
 * back through the frozen pointer.
 */
#include <vaxo/protocol/protocol_content.hpp>

#include <gtest/gtest.h>

#include <concepts>
#include <functional>
#include <ostream>
#include <type_traits>

namespace vaxo {
namespace {

using Frozen = std::shared_ptr<const ProtocolContent>;
using Open = std::shared_ptr<ProtocolContent>;

// Each concept is checked against an open handle too, so a concept that could never hold
// does not pass for the wrong reason.
template <class P>
concept CanSetPart = requires(P p) {
  p->baseContent = ProtocolContent::BaseContent{};
};
template <class P>
concept CanSetSn = requires(P p) {
  // This goes through the optional part, so a frozen handle refuses it only because const carries
  // on from the container to what the optional holds.
  p->baseContent->sn = std::string("x");
};
template <class P>
concept CanSetTimerList = requires(P p) {
  p->timerContent->timerParaV1List = std::vector<TimerParaV1>{};
};
template <class P>
concept CanAddDevice = requires(P p) {
  p->outputDevContent->devParaMap->emplace_back(DeviceTypeSet::SonIR, DevicePara{});
};
template <class P>
concept CanChangeRecord = requires(P p) {
  // These reach list elements and a version nested inside a device record; a pointer member on the
  // way would let changes through. The expressions are only type-checked, so front never runs on
  // an empty list.
  p->inputDevContent->triggerParaList->front().delay = 1;
  p->outputDevContent->devParaMap->front().second.ver->major = 1;
};

static_assert(CanSetPart<Open> && CanSetSn<Open> && CanSetTimerList<Open> && CanAddDevice<Open> &&
              CanChangeRecord<Open>);
static_assert(!CanSetPart<Frozen> && !CanSetSn<Frozen> && !CanSetTimerList<Frozen> &&
              !CanAddDevice<Frozen> && !CanChangeRecord<Frozen>);

template <class T>
concept Printable = requires(std::ostream &os, const T &t) {
  os << t;
};
// Holds when T has no ==, no usable hash and no stream output. A std::hash without a
// specialisation for T cannot be default-constructed, which is what the middle condition tests.
template <class T>
concept IdentityOnly =
    !std::equality_comparable<T> && !std::is_default_constructible_v<std::hash<T>> && !Printable<T>;

static_assert(IdentityOnly<ProtocolContent> && IdentityOnly<ProtocolContent::BaseContent> &&
              IdentityOnly<ProtocolContent::TimerContent> &&
              IdentityOnly<ProtocolContent::OutputDevContent> &&
              IdentityOnly<ProtocolContent::InputDevContent>);
static_assert(IdentityOnly<DevicePara> && IdentityOnly<FirmwareVersion> &&
              IdentityOnly<TriggerPara> && IdentityOnly<UserActionPara>);

TEST(ProtocolContent, NewContainerFreezesWithNoParts) {
  // Freezing a container with nothing set still gives an object, and its parts stay absent instead
  // of being filled with defaults.
  const auto frozen = ProtocolContent{}.freezeSelf();
  ASSERT_NE(frozen, nullptr);
  EXPECT_FALSE(frozen->baseContent);
  EXPECT_FALSE(frozen->timerContent);
  EXPECT_FALSE(frozen->outputDevContent);
  EXPECT_FALSE(frozen->inputDevContent);
}

TEST(ProtocolContent, FreezingKeepsEveryValue) {
  // Each of the four parts gets some values, while failure, ver and timerInstalled are left unset
  // so that the frozen object can show them as absent.
  ProtocolContent content;
  auto &base = content.baseContent.emplace();
  base.sn = "A1";
  base.seq = 7;
  base.cmd = Cmd::GetAck;
  base.productionID = ProductionID::None;
  base.fwVersion.emplace().initialFromString("2.10.7");

  auto &output = content.outputDevContent.emplace();
  output.outputDeviceInstalled = std::vector<bool>{true, false};
  auto &devices = output.devParaMap.emplace();
  devices.emplace_back(DeviceTypeSet::SonIR, DevicePara{});
  devices.emplace_back(DeviceTypeSet::MomSon, DevicePara{});
  devices.back().second.index = 3;

  auto &input = content.inputDevContent.emplace();
  input.triggerParaList.emplace().emplace_back().delay = 30;
  input.userActionParaList.emplace().emplace_back().actionIndex = 4;

  auto &timers = content.timerContent.emplace();
  timers.timerParaV1List.emplace().emplace_back().timerBasePara.timerIndex = 5;
  // An empty list differs from no list: this one must come back present with no entries, while
  // timerInstalled must come back absent.
  timers.timerParaV2List.emplace();

  // The content is given up here, so neither it nor the references into it, such as base and
  // devices, should be read afterwards.
  const auto frozen = std::move(content).freezeSelf();
  ASSERT_TRUE(frozen->baseContent);
  EXPECT_EQ(frozen->baseContent->sn, "A1");
  EXPECT_EQ(frozen->baseContent->seq, 7);
  EXPECT_EQ(frozen->baseContent->cmd, Cmd::GetAck);
  EXPECT_EQ(frozen->baseContent->productionID, ProductionID::None);
  EXPECT_FALSE(frozen->baseContent->failure);
  EXPECT_EQ(frozen->baseContent->fwVersion->getString(), "2.10.7");

  ASSERT_TRUE(frozen->outputDevContent->devParaMap);
  const auto &frozenDevices = *frozen->outputDevContent->devParaMap;
  // The size is asserted before the entries are indexed, since operator[] on a vector checks no
  // bounds.
  ASSERT_EQ(frozenDevices.size(), 2u);
  EXPECT_EQ(frozenDevices[0].first, DeviceTypeSet::SonIR); // message order, not type order
  EXPECT_EQ(frozenDevices[1].first, DeviceTypeSet::MomSon);
  EXPECT_EQ(frozenDevices[1].second.index, 3);

  EXPECT_EQ(frozen->inputDevContent->triggerParaList->at(0).delay, 30);
  EXPECT_EQ(frozen->inputDevContent->userActionParaList->at(0).actionIndex, 4);
  EXPECT_FALSE(frozen->inputDevContent->ver);
  EXPECT_EQ(frozen->timerContent->timerParaV1List->at(0).timerBasePara.timerIndex, 5);
  EXPECT_TRUE(frozen->timerContent->timerParaV2List->empty());
  EXPECT_FALSE(frozen->timerContent->timerInstalled);
}

} // namespace
} // namespace vaxo
