// Opening L2 envelopes from arbitrary text: both openers report every failure as no value, so
// any exception that leaves them, or a crash, is a fault.
#include <vaxo/crypto/l2_data_cryptor.hpp>
#include <vaxo/crypto/secret_settings.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

const bool kSecretsInstalled = [] {
  vaxo::SecretSettings settings;
  settings.AES128_TCP_KEY = "fuzzTcpKey-01234";
  settings.AES128_HTTP_KEY = "fuzzHttpKey+5678";
  settings.AES128_IV_FIX_PART = "fz-iv-8c";
  vaxo::configureSecrets(settings);
  return true;
}();

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static_cast<void>(kSecretsInstalled);
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  static_cast<void>(vaxo::L2DataCryptor::decodeTcp(text));
  static_cast<void>(vaxo::L2DataCryptor::decodeHttp(text));
  return 0;
}
