// lumbrix-skin: lets a skin author see how the skin kit reads and draws a
// skin picture: its guides and slices as JSON, state 0 drawn at a size, and
// a shadow window round an owner window, as PNG.
#include <cstdio>

#include "platform/display/Display.h"
#include "skin/SkinKit.h"
#include "tools/skin/SkinToolCommands.h"
#include "tools/skin/SkinToolOptions.h"

int main(int argc, char** argv) {
  using namespace lumbrix::skintool;
  Options options;
  if (const std::string problem = Parse(argc, argv, options); !problem.empty()) {
    std::fprintf(stderr, "lumbrix-skin: %s\n%s", problem.c_str(), kUsage);
    return 2;
  }
  // Headless: the pictures are made off screen. The kit's start-up opens
  // the graphics session and registers the shadow window class.
  win::display::Initialize(false);
  lumbrix::SkinKitStartup();
  switch (options.command) {
    case Command::Help: std::fputs(kUsage, stdout); return 0;
    case Command::Slices: return RunSlices(options);
    case Command::Render: return RunRender(options);
    case Command::Shadow: return RunShadow(options);
  }
  return 2;
}
