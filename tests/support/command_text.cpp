/*
 * Takes framed commands apart again and compares them with golden texts. The frame is stripped
 * first, a V2 body is then opened from its envelope, and the numbers that differ from run to run
 * are read from the command itself and put into the golden text before the two are compared.
 */
#include "support/command_text.hpp"

#include <vaxo/crypto/l1_data_cryptor.hpp>
#include <vaxo/kit/enumeration.hpp>

#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

namespace vaxo::test {

std::string frameBody(std::string_view framed) {
  constexpr std::string_view prefix = "$$$";
  constexpr std::string_view suffix = "###";
  if (framed.size() < prefix.size() + suffix.size() || !framed.starts_with(prefix) ||
      !framed.ends_with(suffix)) {
    ADD_FAILURE() << "not a framed command: " << framed;
    return std::string(framed);
  }
  return std::string(framed.substr(prefix.size(), framed.size() - prefix.size() - suffix.size()));
}

std::string commandJson(std::string_view framed, ProtocolVersion protocolVersion) {
  std::string body = frameBody(framed);
  if (protocolVersion != ProtocolVersion::V2) {
    return body;
  }
  const boost::json::object envelope = boost::json::parse(body).as_object();
  // The opened text is returned as it is, not serialized again from the parsed object, so member
  // order and spacing take part in the golden comparison.
  std::string opened = L1DataCryptor::decode(envelope);
  const boost::json::object command = boost::json::parse(opened).as_object();
  EXPECT_EQ(envelope.at("sn"), command.at("sn")) << body;
  EXPECT_EQ(envelope.at("seq"), command.at("seq")) << body;
  return opened;
}

std::int64_t seqOf(std::string_view commandJson) {
  return boost::json::parse(commandJson).as_object().at("seq").as_int64();
}

namespace {

// Searches only the golden text, resuming after each marker, so inserted digits are never scanned.
// For {"seq":{seq}} and 42 it copies the 7 characters before the marker, adds 42, skips 5 and
// appends the closing brace.
std::string withNumber(std::string_view golden, std::string_view marker, std::int64_t value) {
  const std::string number = std::to_string(value);
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = golden.find(marker); at != std::string_view::npos;
       at = golden.find(marker, from)) {
    out.append(golden.substr(from, at - from)).append(number);
    from = at + marker.size();
  }
  out.append(golden.substr(from));
  return out;
}

// The golden text of a row for the command JSON it is compared with.
std::string expectedJson(std::string_view golden, std::string_view json) {
  // The number comes from the command under test, so this comparison pins where seq stands and how
  // it is written, not its value.
  std::string expected = withSeq(golden, seqOf(json));
  if (expected.find("{time}") == std::string::npos) {
    return expected;
  }
  const boost::json::object command = boost::json::parse(json).as_object();
  const boost::json::value *time = command.if_contains("time");
  // Records a failure and keeps the marker in place, so the remaining versions and rows still run.
  if (time == nullptr || !time->is_int64()) {
    ADD_FAILURE() << "no integer \"time\" in " << json;
    return expected;
  }
  return withNumber(expected, "{time}", time->as_int64());
}

} // namespace

std::string withSeq(std::string_view golden, std::int64_t seq) {
  return withNumber(golden, "{seq}", seq);
}

void expectGoldenInEveryVersion(std::span<const GoldenCommand> rows) {
  for (const GoldenCommand &row : rows) {
    SCOPED_TRACE(row.what);
    // Each version gets a newly built command, so the expected text is worked out again for each
    // one.
    for (const ProtocolVersion version : values<ProtocolVersion>()) {
      SCOPED_TRACE(name(version));
      const std::string framed = row.build(version);
      const std::string json = commandJson(framed, version);
      EXPECT_EQ(json, expectedJson(row.json, json));
      if (version == ProtocolVersion::V2) {
        // The body must differ from the opened command, or V2 would be carrying it in plain form.
        EXPECT_NE(frameBody(framed), json);
      } else {
        EXPECT_EQ(framed, "$$$" + json + "###");
      }
    }
  }
}

} // namespace vaxo::test
