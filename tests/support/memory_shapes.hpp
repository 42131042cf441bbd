#pragma once

// Messages whose size and cost the memory tests know: real answers of every size a gateway
// sends, and the small infrared answer that asks for almost the whole bound of one message.
// Shared by the heap tests, which count what they take, and the parser tests, which count what
// comes out when many share a chunk.

#include "support/parsed_messages.hpp"

#include <cstddef>
#include <string>
#include <string_view>

namespace vaxo::test {

inline std::string repeated(std::string_view item, std::size_t count,
                            std::string_view separator = ",") {
  std::string out;
  out.reserve(count * (item.size() + separator.size()));
  for (std::size_t i = 0; i < count; ++i) {
    out.append(i == 0 ? "" : separator).append(item);
  }
  return out;
}

// An infrared blaster part in which 4 * maskDigits appliances each get all `values` values:
// every appliance carries every value of its type.
inline std::string infraredPart(std::size_t maskDigits, std::size_t values,
                                std::string_view value = "0") {
  const std::string mask(maskDigits, 'F');
  return R"("sonIR":{"rfInstall":")" + mask + R"(","paraMask":")" + mask + R"(","para":[)" +
         repeated(value, values) + "]}";
}

// A small answer in which 4 * digits infrared appliances each get all `digits` values: with 290
// digits, 1,258 bytes that ask for almost the whole bound of one message; with 205, for half of
// it.
inline std::string infrared(std::size_t digits = 290, std::string_view sn = "GW0000ABCDEF") {
  return frame(R"({"sn":")" + std::string(sn) + R"(","seq":1,"cmd":"getAck",)" +
               infraredPart(digits, digits) + "}");
}

// A full answer of a well-stocked gateway: 184 appliances over 12 device types (128 infrared
// values among them), 64 triggers and 128 timers, in 9 KB.
inline std::string fullAnswer(std::string_view sn = "GW00A1B2C3", int seq = 9) {
  struct Type {
    const char *key;
    const char *installed;
  };
  const Type types[] = {{"mom_son", "F"},       {"sonSW_1D", "FFFF"},    {"sonSW_2D", "FF"},
                        {"sonSW_3D", "FF"},     {"sonDimmer_1D", "FF"},  {"sonDimmer_2D", "FF"},
                        {"sonDimmer_3D", "FF"}, {"sonPlug_1D", "FFFF"},  {"sonCurtain_1D", "FF"},
                        {"sonRGBWLED", "FFF"},  {"sonTempLED", "FFFFFF"}};
  std::string out = R"({"sn":")" + std::string(sn) + R"(","seq":)" + std::to_string(seq) +
                    R"(,"cmd":"getAck","fwVersion":"2.1.7",)"
                    R"("outputDeviceInstalled":"121080000008042",)";
  for (const Type &type : types) {
    out += '"' + std::string(type.key) + R"(":{"rfInstall":")" + type.installed +
           R"(","onlineStatus":")" + type.installed + R"(","rlyMask":"FFFFFFFFFFFF",)" +
           R"("rlyStatus":"A5A5A5A5A5A5","brightPercentMask":"FFFFFF","brightPercent":[)" +
           repeated("80", 24) + R"(],"ver":"1.2.0"},)";
  }
  out += R"("sonIR":{"rfInstall":"FF","paraMask":"FF","para":[)" + repeated("4097", 16) + "]},";
  out +=
      R"("inputDeviceInstalled":"3","triggerStatus":"FFFF","triggerInstalled":"FFFFFFFFFFFFFFFF",)"
      R"("trigger":[)" +
      repeated("[0,201,1,0,3,0,1,1,1,30]", 64) +
      R"(],"timerInstalled":"FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF","timerPara":[)" +
      repeated("[1,1,1700000000000,127,3,0,1,1]", 128) + "]}";
  return frame(out);
}

// What a gateway answers to switching one of its relays: the relay's new state, about 93 bytes.
inline std::string setAckReply(std::string_view sn, int seq) {
  return frame(R"({"sn":")" + std::string(sn) + R"(","seq":)" + std::to_string(seq) +
               R"(,"cmd":"setAck","mom_son":{"rlyMask":"1","rlyStatus":"1"}})");
}

// The status report of a three-gang switch: online, its three relays and their states, about
// 113 bytes.
inline std::string relayReport(std::string_view sn, int seq) {
  return frame(R"({"sn":")" + std::string(sn) + R"(","seq":)" + std::to_string(seq) +
               R"(,"cmd":"getAck","sonSW_3D":{"onlineStatus":"1","rlyMask":"7","rlyStatus":"5"}})");
}

} // namespace vaxo::test
