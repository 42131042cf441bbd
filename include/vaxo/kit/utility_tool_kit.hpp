#pragma once

namespace vaxo {

// Exported without state or operation; kept so that the app-facing set of types is complete.
struct UtilityToolKit {
  UtilityToolKit() = delete;
};

} // namespace vaxo
