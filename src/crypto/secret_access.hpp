#pragma once

// Internal read access to the secrets the app installed with configureSecrets.

#include <vaxo/crypto/secret_settings.hpp>

#include <cstddef>
#include <memory>
#include <string_view>
#include <utility>

namespace vaxo::detail {

// One installed set, held for the length of one operation. An operation takes one snapshot and
// reads every secret it needs from it, so a configureSecrets on another thread can never hand it
// the key of one set with the vector part of the next. The views stay valid while the snapshot
// lives.
class SecretSnapshot {
public:
  // The set installed now, or none.
  static SecretSnapshot current();

  // Each returns the supplied value, or raises std::logic_error naming the setting when the set
  // does not hold it. Operations read their secrets before any other step, so a missing one can
  // never turn into a null result or a command sent in plain text.
  std::string_view l1KeyFixPart() const;
  std::string_view aes128TcpKey() const;
  std::string_view aes128HttpKey() const;
  std::string_view aes128IvFixPart() const;
  std::string_view sha512Salt() const;

private:
  explicit SecretSnapshot(std::shared_ptr<const SecretSettings> settings)
      : settings_(std::move(settings)) {}

  std::string_view require(std::size_t field) const;

  std::shared_ptr<const SecretSettings> settings_;
};

} // namespace vaxo::detail
