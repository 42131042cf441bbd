// The enumeration mechanism is header-only; this unit keeps the library target non-empty and
// checks that the header stands on its own.
#include <vaxo/kit/enumeration.hpp>
