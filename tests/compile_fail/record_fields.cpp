// Built only by CTest, once per case: the record whose list names every field in order must
// compile, every other list must not.
#include <vaxo/kit/record.hpp>

#include <cstdint>
#include <string>

namespace {

#if defined(VAXO_RECORD_FIELDS_COMPLETE)
struct R {
  std::int32_t a;
  std::int32_t b;
  std::string c;
  VAXO_VALUE_RECORD(R, a, b, c)
};
#elif defined(VAXO_RECORD_FIELDS_MISSING)
// Would compare R{1, 2, ""} equal to R{1, 3, ""} and write no "b".
struct R {
  std::int32_t a;
  std::int32_t b;
  std::string c;
  VAXO_VALUE_RECORD(R, a, c)
};
#elif defined(VAXO_RECORD_FIELDS_OUT_OF_ORDER)
// Would write "b" before "a" and hash them in the wrong order.
struct R {
  std::int32_t a;
  std::int32_t b;
  std::string c;
  VAXO_VALUE_RECORD(R, b, a, c)
};
#endif

} // namespace

int main() { return vaxo::toString(R{}) == "R(a=0, b=0, c=)" ? 0 : 1; }
