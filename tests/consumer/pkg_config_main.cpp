// Built from the installed package with nothing but `pkg-config --cflags --libs vaxo`. The L2
// envelope needs libcrypto, so a link line that lacks it fails here.
#include <vaxo/vaxo.hpp>

int main() {
  vaxo::SecretSettings settings;
  settings.AES128_HTTP_KEY = "consumer-key-016";
  settings.AES128_IV_FIX_PART = "ivPart-8";
  vaxo::configureSecrets(settings);
  const std::string cipher = vaxo::L2DataCryptor::encodeHttp("consumer", 1700000000);
  const auto opened =
      vaxo::L2DataCryptor::decodeHttp(R"({"l2Data":")" + cipher + R"(","timestamp":")" +
                                      vaxo::Base64::encode("1700000000") + R"("})");
  return opened == "consumer" ? 0 : 1;
}
