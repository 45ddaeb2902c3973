// The skin kit's start-up: what its windows share, made once before the
// start-up window is loaded and kept until the process ends (a GDI+
// session, the application's small icon, the shadow window class and the
// text a drawing surface's release hands to its owner).
#pragma once

#include <string>

#include "platform/gdiplus/GdiPlus.h"
#include "platform/user/User.h"

namespace lumbrix {

// The executable's icon resources: 129 first, then the named group icon.
inline constexpr unsigned short kSkinIconId = 129;
inline constexpr char kSkinFallbackIcon[] = "DEFAULT_ICON";
// UTF-8 here; the kit stores it in the ANSI code page.
inline constexpr char kCompletionTextUtf8[] = "绘画完毕";

// Opens a GDI+ session unless the kit has opened one, loads the 16 x 16
// application icon, registers the shadow window class and sets the
// completion text. Reports nothing: without GDI+ the token stays 0, without
// an icon the class has none, and a taken class name is retried with a
// suffix.
void SkinKitStartup();

// Whether the kit opened a GDI+ session, and the token the platform gave
// for it (0 when it gave none).
bool SkinKitHasGdiplusSession();
win::ULONG_PTR SkinKitGdiplusToken();
// The icon the latest start-up loaded (the shadow class's icon), or null.
win::HICON SkinKitIcon();
// The name the latest start-up registered the shadow class under, or empty.
const std::string& SkinKitShadowClass();

}  // namespace lumbrix
