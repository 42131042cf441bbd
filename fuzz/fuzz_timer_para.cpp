// Timer texts and lists come from the gateway: reading any bytes must neither crash nor break
// the records' own invariants.
#include <vaxo/protocol/timer_para_v1.hpp>
#include <vaxo/protocol/timer_para_v2.hpp>

#include <vaxo/kit/hex_tool_kit.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char *>(data), size);

  vaxo::TimerParaV1 v1;
  v1.initialFromRaw(text);
  const auto written = v1.toTimerParaV1String();
  // What the record writes it reads back unchanged, as long as the text keeps all seven fields
  // and no number needs a sign.
  const auto &base1 = v1.timerBasePara;
  if (base1.posix >= 0 && base1.timerIndex >= 0 && base1.devType != vaxo::DeviceTypeSet::Unknown) {
    vaxo::TimerParaV1 again;
    again.initialFromRaw(written);
    if (again.toTimerParaV1String() != written) {
      std::abort();
    }
  }

  std::vector<std::int64_t> list(8, 0);
  if (size > 0) {
    std::memcpy(list.data(), data, std::min(size, list.size() * sizeof(std::int64_t)));
  }
  vaxo::TimerParaV2 v2;
  v2.initialFromRawList(list);
  // Once read, a list is in the record's own domain and survives another round unchanged.
  const auto once = v2.toParaList();
  vaxo::TimerParaV2 again2;
  again2.initialFromRawList(once);
  if (once.size() != 8 || again2.toParaList() != once) {
    std::abort();
  }

  // Any instant at all, including those the platform cannot place: the two directions of the
  // weekday shift must stay each other's inverse.
  for (const std::int64_t posix : {list[0], list[2]}) {
    vaxo::TimerParaV1::TimerBasePara base;
    base.posix = posix;
    vaxo::WeekMask days;
    days.initialFromBoolList(
        vaxo::HexToolKit::longToBoolList(static_cast<std::uint64_t>(list[3]) & 0x7F, 7));
    base.setWeekMaskForUTC0(days);
    if (base.getWeekMaskForUserTimeZone().toULong() != days.toULong()) {
      std::abort();
    }
  }
  return 0;
}
