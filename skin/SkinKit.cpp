#include "skin/SkinKit.h"

#include "graphics/GdipGraphics.h"
#include "platform/kernel/CodePage.h"
#include "skin/ShadowWindow.h"

namespace lumbrix {

namespace {

constexpr int kSmallIconSize = 16;

// Module-level resources: made by the start-up, never released.
struct SkinKitResources {
  // The platform may open the session without handing out a token (it
  // writes one only for the process's first start-up), so whether the kit
  // opened one is kept beside the token.
  bool gdiplusStarted = false;
  win::ULONG_PTR gdiplusToken = 0;
  win::HICON icon = nullptr;
  std::string shadowClass;
};

SkinKitResources& Resources() {
  static auto* resources = new SkinKitResources();
  return *resources;
}

win::HICON LoadSmallIcon(win::LPCSTR name) {
  return static_cast<win::HICON>(static_cast<void*>(win::LoadImageA(
      win::GetModuleHandleA(nullptr), name, win::IMAGE_ICON, kSmallIconSize, kSmallIconSize, win::LR_DEFAULTCOLOR)));
}

}  // namespace

void SkinKitStartup() {
  SkinKitResources& kit = Resources();
  if (!kit.gdiplusStarted) {
    const win::GdiplusStartupInput input{1, nullptr, win::FALSE, win::FALSE};
    win::ULONG_PTR token = 0;
    if (win::GdiplusStartup(&token, &input, nullptr) == win::Ok) {
      kit.gdiplusStarted = true;
      kit.gdiplusToken = token;
    }
  }
  // An icon loaded before stays: a class registered earlier still shows it.
  kit.icon = LoadSmallIcon(win::MAKEINTRESOURCEA(kSkinIconId));
  if (kit.icon == nullptr) kit.icon = LoadSmallIcon(kSkinFallbackIcon);
  RegisterShadowClass(kShadowClassName, ShadowWindowProc, kit.icon, kit.shadowClass);
  SetCompletionText(win::AnsiText(kCompletionTextUtf8));
}

bool SkinKitHasGdiplusSession() { return Resources().gdiplusStarted; }
win::ULONG_PTR SkinKitGdiplusToken() { return Resources().gdiplusToken; }
win::HICON SkinKitIcon() { return Resources().icon; }
const std::string& SkinKitShadowClass() { return Resources().shadowClass; }

}  // namespace lumbrix
