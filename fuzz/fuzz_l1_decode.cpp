// Opening an L1 envelope from arbitrary text: only the documented errors may leave it (the
// parser's for text that is not JSON, std::invalid_argument and std::out_of_range for a bad
// envelope); anything else, or a crash, is a fault.
#include <vaxo/crypto/l1_data_cryptor.hpp>
#include <vaxo/crypto/secret_settings.hpp>

#include <boost/system/system_error.hpp>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace {

const bool kSecretsInstalled = [] {
  vaxo::SecretSettings settings;
  settings.L1_KEY_FIX_PART = "Fz9!k";
  vaxo::configureSecrets(settings);
  return true;
}();

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static_cast<void>(kSecretsInstalled);
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  try {
    static_cast<void>(vaxo::L1DataCryptor::decode(text));
  } catch (const boost::system::system_error &) {
  } catch (const std::invalid_argument &) {
  } catch (const std::out_of_range &) {
  }
  return 0;
}
