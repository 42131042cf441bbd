#include <vaxo/crypto/secret_settings.hpp>

#include "crypto/secret_access.hpp"

#include <cstddef>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace vaxo {
namespace {

struct Field {
  std::string SecretSettings::*member;
  std::string_view name;
  std::size_t length;
};

constexpr Field kFields[] = {
    {&SecretSettings::L1_KEY_FIX_PART, "L1_KEY_FIX_PART", 5},
    {&SecretSettings::AES128_TCP_KEY, "AES128_TCP_KEY", 16},
    {&SecretSettings::AES128_HTTP_KEY, "AES128_HTTP_KEY", 16},
    {&SecretSettings::AES128_IV_FIX_PART, "AES128_IV_FIX_PART", 8},
    {&SecretSettings::SHA512_SALT, "SHA512_SALT", 12},
};

bool isPrintableAscii(std::string_view text) {
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u > 0x7E) {
      return false;
    }
  }
  return true;
}

// The installed set is immutable once published; readers copy the pointer under the lock and
// read the value outside it, so a concurrent configureSecrets never tears a value.
struct Store {
  std::mutex mutex;
  std::shared_ptr<const SecretSettings> settings;
};

// Never destroyed: the background worker is never joined, and may still be opening envelopes
// while the process exits and runs the static destructors.
Store &store() {
  static auto *const instance = new Store();
  return *instance;
}

} // namespace

void configureSecrets(const SecretSettings &settings) {
  for (const auto &field : kFields) {
    const std::string &value = settings.*field.member;
    if (value.empty()) {
      continue;
    }
    // The message names the field and the rule only: the value (and even its length) stays out
    // of anything that may end up in a log.
    if (value.size() != field.length || !isPrintableAscii(value)) {
      throw std::invalid_argument("SecretSettings." + std::string(field.name) + " must be " +
                                  std::to_string(field.length) +
                                  " printable ASCII characters (0x20 to 0x7E)");
    }
  }
  std::shared_ptr<const SecretSettings> fresh = std::make_shared<const SecretSettings>(settings);
  {
    Store &current = store();
    const std::lock_guard lock(current.mutex);
    current.settings.swap(fresh);
  }
  // `fresh` now holds the previous set, released outside the lock.
}

namespace detail {

SecretSnapshot SecretSnapshot::current() {
  Store &current = store();
  const std::lock_guard lock(current.mutex);
  return SecretSnapshot(current.settings);
}

std::string_view SecretSnapshot::require(std::size_t field) const {
  const Field &f = kFields[field];
  if (!settings_ || ((*settings_).*f.member).empty()) {
    throw std::logic_error("secret " + std::string(f.name) +
                           " was not supplied: call configureSecrets first");
  }
  return (*settings_).*f.member;
}

std::string_view SecretSnapshot::l1KeyFixPart() const { return require(0); }
std::string_view SecretSnapshot::aes128TcpKey() const { return require(1); }
std::string_view SecretSnapshot::aes128HttpKey() const { return require(2); }
std::string_view SecretSnapshot::aes128IvFixPart() const { return require(3); }
std::string_view SecretSnapshot::sha512Salt() const { return require(4); }

} // namespace detail
} // namespace vaxo
