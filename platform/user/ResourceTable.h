// The executable's resource table, in the role a resource script has: the
// executable defines its entries (an icon under a number or a name, as PNG
// bytes of static storage) and hands the table to the platform once at
// start-up; LoadImageA and LoadIconA then find the icons in it.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "platform/user/User.h"

namespace win {

struct ResourceEntry {
  LPCSTR name;             // MAKEINTRESOURCEA(id) or a name, which compares without case
  UINT type;               // IMAGE_ICON
  std::string_view bytes;  // the PNG image
};

// Makes `table` the executable's resources, replacing any given before.
BOOL SetModuleResources(std::span<const ResourceEntry> table);

}  // namespace win
