#include "launcher/Resources.h"

#include <array>

#include "platform/user/ResourceTable.h"

namespace lumbrix {

void RegisterResources() {
  // The resource script of the executable.
  const std::array<win::ResourceEntry, 2> table{{
      {win::MAKEINTRESOURCEA(kIconId), win::IMAGE_ICON, kIconPng},
      {"DEFAULT_ICON", win::IMAGE_ICON, kIconPng},
  }};
  win::SetModuleResources(table);
}

}  // namespace lumbrix
