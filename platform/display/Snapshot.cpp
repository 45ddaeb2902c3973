/*
 * Serialises the window tree to JSON, writes pictures of windows and the screen as PNG files, and
 * turns pointer calls into the window system's mouse deliveries. Describers for a class, keyed by
 * the lower-cased class name, add members to a window's JSON object as DescribeWindow recurses
 * through its children. A window snapshot is composed and encoded in 32-row bands fed to the
 * row-by-row PNG writer, except for layered windows, which are composed whole.
 */
#include <algorithm>
#include <cstdio>
#include <map>

#include "platform/display/Display.h"
#include "platform/display/PngFile.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/kernel/CodePage.h"
#include "platform/user/WindowSystem.h"

namespace win::display {

namespace {

std::map<std::string, std::function<std::string(HWND)>>& Describers() {
  // Created on first use and never freed; registration and lookup both use the lower-cased class
  // name.
  static auto* describers = new std::map<std::string, std::function<std::string(HWND)>>();
  return *describers;
}

std::string Hex(DWORD value) {
  char text[16];
  // A quoted eight-digit hex string for JSON, e.g. 255 becomes "0x000000FF" with its quotes; those
  // twelve characters and the terminator fit the buffer.
  std::snprintf(text, sizeof text, "\"0x%08X\"", value);
  return text;
}

void DescribeWindow(HWND handle, std::string& out) {
  auto w = user::FindWindow(handle);
  if (!w) return;
  RECT r{};
  GetWindowRect(handle, &r);
  // Top-level windows report id 0; only children carry their own id. The text is converted from
  // ANSI to UTF-8 before it is escaped.
  out += "{\"class\":" + JsonString(w->windowClass->name) + ",\"id\":" + std::to_string(w->Child() ? w->id : 0) +
         ",\"text\":" + JsonString(Utf8FromAnsi(w->text)) + ",\"rect\":[" + std::to_string(r.left) + "," +
         std::to_string(r.top) + "," + std::to_string(r.right) + "," + std::to_string(r.bottom) + "]" +
         ",\"visible\":" + (IsWindowVisible(handle) ? "true" : "false") + ",\"style\":" + Hex(w->style) +
         ",\"exStyle\":" + Hex(w->exStyle);
  // Lower-cased as RegisterTreeDescriber stored it, so class names match regardless of case; a
  // describer that returns an empty string adds nothing.
  auto describer = Describers().find(user::Lower(w->windowClass->name));
  if (describer != Describers().end()) {
    const std::string extra = describer->second(handle);
    if (!extra.empty()) out += "," + extra;
  }
  out += ",\"children\":[";
  // Children listed bottom first, the order they are drawn in.
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
    if (it != w->children.rbegin()) out += ",";
    DescribeWindow(*it, out);
  }
  out += "]}";
}

}  // namespace

std::string JsonString(const std::string& utf8) {
  std::string out = "\"";
  for (unsigned char c : utf8) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      out += char(c);
    }
  }
  return out + "\"";
}

void RegisterTreeDescriber(const std::string& className, std::function<std::string(HWND)> describe) {
  Describers()[user::Lower(className)] = std::move(describe);
}

std::string WindowTreeJson() {
  std::string out = "{\"screen\":[" + std::to_string(user::ScreenSize().cx) + "," +
                    std::to_string(user::ScreenSize().cy) + "],\"windows\":[";
  const std::vector<HWND> order = user::TopLevelWindows();
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i) out += ",";
    DescribeWindow(order[i], out);
  }
  return out + "]}\n";
}

bool WritePng(HBITMAP picture, const std::string& path) { return WritePngFile(gdi::PixelsOf(picture), path); }

// Composed and written a band of rows at a time, so that a snapshot never
// holds a whole second picture of the window (a layered window's own
// picture is whole already, and may not be opaque).
bool SnapshotWindow(HWND window, const std::string& path) {
  auto w = user::FindWindow(window);
  if (!w) return false;
  if (w->layeredContentSet) {
    HBITMAP picture = ComposeWindow(window);
    const bool ok = WritePng(picture, path);
    DeleteObject(picture);
    return ok;
  }
  // The writer asks for rows top to bottom, and a new band is composed when y leaves the current
  // one. For a height of 70, bands start at rows 0, 32 and 64, and the last holds min(32, 70 - 64)
  // = 6 rows.
  constexpr int kBandRows = 32;
  // A window with an empty rectangle still yields a one-pixel picture, since the writer refuses
  // zero sizes.
  const int width = std::max<LONG>(1, w->rect.right - w->rect.left);
  const int height = std::max<LONG>(1, w->rect.bottom - w->rect.top);
  UniqueHbitmap band;
  int bandTop = 0;
  gdi::PixelView pixels{};
  // Declared opaque before any band exists, because composed windows other than layered ones carry
  // alpha 255.
  return WritePngFile(
      width, height, true,
      [&](int y) {
        if (!band || y >= bandTop + kBandRows) {
          bandTop = y;
          band.reset(ComposeWindowRows(window, y, std::min(kBandRows, height - y)));
          pixels = gdi::PixelsOf(band.get());
        }
        return pixels.data + std::ptrdiff_t(y - bandTop) * pixels.stride;
      },
      path);
}

bool SnapshotScreen(const std::string& path) {
  HBITMAP picture = ComposeScreen();
  const bool ok = WritePng(picture, path);
  DeleteObject(picture);
  return ok;
}

void MouseMove(int x, int y) { user::DeliverMouseMove(POINT{x, y}); }
void MouseDown(int x, int y) { user::DeliverMouseButton(user::MouseButton::Left, true, POINT{x, y}); }
void MouseUp(int x, int y) { user::DeliverMouseButton(user::MouseButton::Left, false, POINT{x, y}); }
// A left press and a release at the same point, with nothing delivered in between.
void Click(int x, int y) {
  MouseDown(x, y);
  MouseUp(x, y);
}
void MouseLeave() { user::DeliverMouseLeftScreen(); }

}  // namespace win::display
