// The receive path: a stream of gateway reports through Parser::parse (split, classify, decode,
// results, callback lookup), plain and in L1 envelopes, beside a bare boost::json::parse of the
// same bodies, in messages per second; the parts on their own (the receive front of
// StickPackageHandler::split and ProtocolParser::parse, the opening of the envelopes, the
// results); one large frame arriving in 1 KiB chunks beside the same frame in one chunk; and a
// chunk of hostile messages that are refused, beside a bare parse of their bodies.
// Every row counts the heap allocations it makes per message (or per frame).
//
// The library logs to standard output (a frame cut by a chunk gives a retry line on every split),
// so standard output is sent to /dev/null while the benchmarks run and the report is written to
// the original standard output.
#include <vaxo/creator/util.hpp>
#include <vaxo/crypto/l1_data_cryptor.hpp>
#include <vaxo/crypto/secret_settings.hpp>
#include <vaxo/parser/protocol_parser.hpp>
#include <vaxo/parser/stick_package_handler.hpp>
#include <vaxo/sdk/command_response_callback_cache.hpp>
#include <vaxo/sdk/parser.hpp>
#include <vaxo/sdk/parser_result.hpp>

#include "bench_support.hpp"
#include "support/heap_counter.hpp"

#include <boost/json/monotonic_resource.hpp>
#include <boost/json/parse.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

// A report of a gateway with six device types, triggers and timers: 1.5 KiB of compact JSON.
constexpr std::string_view kReport =
    R"({"sn":"GW-00012345","seq":SEQ,"cmd":"getAck","serviceDomain":"lan.example",)"
    R"("protocolVersion":1,"factoryID":123456,"productionID":101,"hardwareID":3,)"
    R"("fwPath":"/fw/gw-2.10.7.bin","fwVersion":"2.10.7","confVer":12,"failure":0,)"
    R"("outputDeviceInstalled":"80010000012",)"
    R"("mom_son":{"rfInstall":"1","onlineStatus":"1","rlyStatus":"5","ledStatus":"7",)"
    R"("onOffStatus":"24","powerOnStatus":[1,0,2],"ver":"1.0.4"},)"
    R"("sonDimmer_2D":{"rfInstall":"F","onlineStatus":"B","rlyStatus":"A5",)"
    R"("brightPercent":[80,40,100,25,60,75,10,90],"brightPercentMask":"FF",)"
    R"("turnOnMode":[0,1,0,1,0,1,0,1],"minBrightPercent":[5,5,5,5,10,10,10,10],"ver":"1.3.2"},)"
    R"("sonRGBWLED":{"rfInstall":"3","onlineStatus":"2","rlyStatus":"1","para":[-1,1684111615],)"
    R"("paraMask":"3","brightPercent":[80,40],"ver":"1.2.0"},)"
    R"("sonTempLED":{"rfInstall":"1","onlineStatus":"1","rlyStatus":"1","para":[25600],)"
    R"("paraMask":"1","brightPercent":[60],"ver":"1.1.0"},)"
    R"("sonCurtain_1D":{"rfInstall":"1","onlineStatus":"1","curtainAction":[2],"curtainMask":"1",)"
    R"("ver":"1.0.1"},)"
    R"("sonOutlet_1D_E":{"rfInstall":"1","onlineStatus":"1","rlyStatus":"1","power":[1250],)"
    R"("ver":"1.0.9"},)"
    R"("inputDeviceInstalled":"3","ver":"3.1.2","triggerStatus":"5","noDisableTrigger":"1",)"
    R"("triggerInstalled":"F","trigger":[[0,201,0,0,3,0,1,1,1,30],[0,201,1,0,12,0,0,0,2,0],)"
    R"([1,204,2,0,48,0,2,1,4,5],[1,204,3,0,192,0,0,1,8,60]],"inputDeviceIndex":2,)"
    R"("actionInstalled":"FF","timerInstalled":"F","timer":["1,18C5A3B2C00,7F,1,1,5,7",)"
    R"("2,18C5A3B2C00,3E,1,10,3,3","3,18C5A4A0E00,41,0,2B,1,1","4,18C5A5A8E00,7F,1,24,1,1"],)"
    R"("timerPara":[[5,1,1701388800000,62,3,0,1,1],[6,1,1701392400000,65,12,0,0,3]]})";

constexpr int kMessages = 64;

std::vector<std::string> bodies() {
  std::vector<std::string> out;
  for (int i = 0; i < kMessages; ++i) {
    std::string body(kReport);
    body.replace(body.find("SEQ"), 3, std::to_string(305419896 + i));
    out.push_back(std::move(body));
  }
  return out;
}

// The same reports in their L1 envelopes, as a V2 gateway sends them.
std::vector<std::string> envelopes() {
  std::vector<std::string> out;
  for (const auto &body : bodies()) {
    const std::string frame = vaxo::Util::encode(body, vaxo::ProtocolVersion::V2);
    out.push_back(frame.substr(3, frame.size() - 6));
  }
  return out;
}

// One chunk per frame, as a gateway writes its reports, or the whole stream cut every
// `chunkBytes` bytes, as TCP may deliver it.
std::vector<std::string> reportChunks(std::size_t chunkBytes, bool enveloped = false) {
  std::vector<std::string> chunks;
  std::string stream;
  for (const auto &body : enveloped ? envelopes() : bodies()) {
    std::string frame = "$$$";
    frame.append(body).append("###");
    stream += frame;
    chunks.push_back(std::move(frame));
  }
  if (chunkBytes == 0) {
    return chunks;
  }
  chunks.clear();
  for (std::size_t at = 0; at < stream.size(); at += chunkBytes) {
    chunks.push_back(stream.substr(at, chunkBytes));
  }
  return chunks;
}

// Counts the heap allocations of the timed loop of one run, per message.
class Allocations {
public:
  explicit Allocations(benchmark::State &state) : state_(state) {}
  ~Allocations() {
    const auto made = vaxo::test::heap::counts.allocations - start_;
    state_.counters["allocs/msg"] =
        static_cast<double>(made) / static_cast<double>(state_.iterations() * kMessages);
    state_.SetItemsProcessed(state_.iterations() * kMessages);
  }

private:
  benchmark::State &state_;
  std::size_t start_ = vaxo::test::heap::counts.allocations;
};

void bareParse(benchmark::State &state) {
  const auto texts = bodies();
  const Allocations count(state);
  for (auto _ : state) {
    for (const auto &text : texts) {
      auto value = boost::json::parse(text);
      benchmark::DoNotOptimize(value);
    }
  }
}

// The whole receive path of an app: one parser, fed one chunk per frame.
void parser(benchmark::State &state, bool enveloped) {
  const auto chunks = reportChunks(0, enveloped);
  vaxo::Parser parser;
  const Allocations count(state);
  for (auto _ : state) {
    for (const auto &chunk : chunks) {
      auto results = parser.parse(chunk);
      benchmark::DoNotOptimize(results);
    }
  }
}

// The parts the parser adds to the receive front, on their own.
void openEnvelopeAlone(benchmark::State &state) {
  std::vector<boost::json::object> objects;
  for (const auto &envelope : envelopes()) {
    objects.push_back(boost::json::parse(envelope).as_object());
  }
  const Allocations count(state);
  for (auto _ : state) {
    for (const auto &object : objects) {
      // Read as the parser reads it, into stack storage.
      unsigned char buffer[8192];
      boost::json::monotonic_resource storage(buffer, sizeof buffer);
      auto opened = boost::json::parse(vaxo::L1DataCryptor::decode(object), &storage);
      benchmark::DoNotOptimize(opened);
    }
  }
}

void resultsAlone(benchmark::State &state) {
  std::vector<std::shared_ptr<const vaxo::ProtocolContent>> contents;
  for (const auto &body : bodies()) {
    contents.push_back(vaxo::ProtocolParser::parse(boost::json::parse(body).as_object()));
  }
  auto &callbacks = vaxo::CommandResponseCallbackCache::shared();
  const Allocations count(state);
  for (auto _ : state) {
    for (const auto &content : contents) {
      auto result = vaxo::ParserResult(*content).freezeSelf();
      callbacks.invokeCallback(result);
      benchmark::DoNotOptimize(result);
    }
  }
}

void splitAndDecode(benchmark::State &state, std::size_t chunkBytes) {
  const auto chunks = reportChunks(chunkBytes);
  vaxo::StickPackageHandler handler;
  const Allocations count(state);
  for (auto _ : state) {
    for (const auto &chunk : chunks) {
      for (const auto &object : handler.split(chunk)) {
        auto content = vaxo::ProtocolParser::parse(object);
        benchmark::DoNotOptimize(content);
      }
    }
  }
}

// The two halves on their own: the splitting with the reading of the JSON text, and the decoding
// of objects already read.
void splitAlone(benchmark::State &state) {
  const auto chunks = reportChunks(0);
  vaxo::StickPackageHandler handler;
  const Allocations count(state);
  for (auto _ : state) {
    for (const auto &chunk : chunks) {
      auto objects = handler.split(chunk);
      benchmark::DoNotOptimize(objects);
    }
  }
}

void decodeAlone(benchmark::State &state) {
  std::vector<boost::json::object> objects;
  for (const auto &body : bodies()) {
    objects.push_back(boost::json::parse(body).as_object());
  }
  const Allocations count(state);
  for (auto _ : state) {
    for (const auto &object : objects) {
      auto content = vaxo::ProtocolParser::parse(object);
      benchmark::DoNotOptimize(content);
    }
  }
}

// A 256 KiB frame: a report listing many version-1 timers.
std::string largeFrameText() {
  std::string frame = R"($$${"sn":"GW-00012345","seq":1,"cmd":"getAck","timer":[)";
  for (int i = 0; frame.size() < 256 * 1024 - 64; ++i) {
    frame.append(i == 0 ? "\"" : ",\"").append(std::to_string(i % 100));
    frame.append(",18C5A3B2C00,7F,1,1,5,7\"");
  }
  return frame + "]}###";
}

void largeFrame(benchmark::State &state, std::size_t chunkBytes) {
  const std::string frame = largeFrameText();
  std::vector<std::string> chunks;
  for (std::size_t at = 0; at < frame.size(); at += chunkBytes) {
    chunks.push_back(frame.substr(at, chunkBytes));
  }
  vaxo::StickPackageHandler handler;
  for (auto _ : state) {
    for (const auto &chunk : chunks) {
      auto objects = handler.split(chunk);
      benchmark::DoNotOptimize(objects);
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(frame.size()));
}

// A hostile chunk: 200 infrared answers of 1,258 bytes, each asking for almost all that one
// message may take, so all but the first are refused. What the parser does for it should stay
// in proportion to the bytes it reads, however many refused answers the chunk holds.
constexpr int kHostileAnswers = 200;

std::string hostileBody() {
  const std::string mask(290, 'F');
  std::string values = "0";
  for (int i = 1; i < 290; ++i) {
    values += ",0";
  }
  return R"({"sn":"GW0000ABCDEF","seq":1,"cmd":"getAck","sonIR":{"rfInstall":")" + mask +
         R"(","paraMask":")" + mask + R"(","para":[)" + values + "]}}";
}

void hostileChunk(benchmark::State &state) {
  std::string chunk;
  for (int i = 0; i < kHostileAnswers; ++i) {
    chunk += "$$$" + hostileBody() + "###";
  }
  vaxo::Parser parser;
  for (auto _ : state) {
    auto results = parser.parse(chunk);
    benchmark::DoNotOptimize(results);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(chunk.size()));
}

// The reference: a bare parse of the same bodies.
void hostileChunkBareParse(benchmark::State &state) {
  const std::string body = hostileBody();
  for (auto _ : state) {
    for (int i = 0; i < kHostileAnswers; ++i) {
      auto value = boost::json::parse(body);
      benchmark::DoNotOptimize(value);
    }
  }
  state.SetBytesProcessed(state.iterations() * kHostileAnswers *
                          static_cast<std::int64_t>(body.size() + 6));
}

// Writes to a file descriptor, so that the report reaches the standard output of the start.
class FdBuf : public std::streambuf {
public:
  explicit FdBuf(int fd) : fd_(fd) {}

protected:
  int overflow(int c) override {
    if (c == traits_type::eof()) {
      return 0;
    }
    const char ch = static_cast<char>(c);
    return ::write(fd_, &ch, 1) == 1 ? c : traits_type::eof();
  }
  std::streamsize xsputn(const char *s, std::streamsize n) override {
    std::streamsize done = 0;
    while (done < n) {
      const auto written = ::write(fd_, s + done, static_cast<std::size_t>(n - done));
      if (written <= 0) {
        break;
      }
      done += written;
    }
    return done;
  }

private:
  int fd_;
};

} // namespace

int main(int argc, char **argv) {
  const int report = ::dup(STDOUT_FILENO);
  const int devNull = ::open("/dev/null", O_WRONLY);
  if (report < 0 || devNull < 0 || ::dup2(devNull, STDOUT_FILENO) < 0) {
    std::perror("bench_receive: redirecting standard output");
    return 1;
  }
  // A benchmark value of the secret, shared with no gateway.
  vaxo::SecretSettings secrets;
  secrets.L1_KEY_FIX_PART = "Bn5#k";
  vaxo::configureSecrets(secrets);
  // An app waits for a few answers at any time: the lookups miss in a map that is not empty.
  for (int seq = 0; seq < 16; ++seq) {
    vaxo::CommandResponseCallbackCache::shared().insertCallback(
        "GW-00012345", vaxo::Cmd::SetAck, seq,
        [](const std::string &, vaxo::Cmd, std::int64_t, const auto &) {});
  }
  FdBuf buffer(report);
  std::ostream out(&buffer);

  using vaxo::bench::add;
  using vaxo::bench::compare;
  add("bareParse", bareParse);
  add("parser/v1", parser, false);
  add("parser/v2", parser, true);
  add("splitAndDecode/oneChunkPerFrame", splitAndDecode, std::size_t{0});
  add("splitAndDecode/tcpCut1460", splitAndDecode, std::size_t{1460});
  add("splitAlone", splitAlone);
  add("decodeAlone", decodeAlone);
  add("openEnvelopeAlone", openEnvelopeAlone);
  add("resultsAlone", resultsAlone);
  add("largeFrame/oneChunk", largeFrame, std::size_t{1} << 30);
  add("largeFrame/chunks1KiB", largeFrame, std::size_t{1024});
  add("hostileChunk/parser", hostileChunk);
  add("hostileChunk/bareParse", hostileChunkBareParse);
  for (const char *row :
       {"parser/v1", "parser/v2", "splitAndDecode/oneChunkPerFrame", "splitAndDecode/tcpCut1460",
        "splitAlone", "decodeAlone", "openEnvelopeAlone", "resultsAlone"}) {
    compare(row, "bareParse");
  }
  compare("largeFrame/chunks1KiB", "largeFrame/oneChunk");
  compare("hostileChunk/parser", "hostileChunk/bareParse");
  const int status = vaxo::bench::run(argc, argv, out);
  out << "goals (real time): parser V1 1.25, parser V2 3.0, decode 1.25, chunked 2.0\n";
  out.flush();
  return status;
}
