// The executable's resources: the application icon under icon 129 and the
// group name "DEFAULT_ICON" (the banner picture is compiled in as data).
#pragma once

#include <string_view>

namespace lumbrix {

extern const std::string_view kIconPng;
inline constexpr unsigned short kIconId = 129;

// Gives the platform the executable's resource table, where LoadImageA finds the icon.
void RegisterResources();

}  // namespace lumbrix
