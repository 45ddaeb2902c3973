// Build tool: compiles a carried script with the script control's own engine
// build and writes its tagged bytecode, which the build embeds so that the
// script is loaded, not compiled, when a host first runs it.
//   lumbrix-compile-script SCRIPT OUTPUT
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/automation/ScriptPrograms.h"
#include "platform/kernel/CodePage.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: lumbrix-compile-script SCRIPT OUTPUT\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "lumbrix-compile-script: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string script{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The text as a script host hands it to the control: ANSI read as UTF-16.
  const std::string bytecode = win::CompileScriptProgram(win::WideFromMultiByte(win::CP_ACP, script));
  if (bytecode.empty()) {
    std::fprintf(stderr, "lumbrix-compile-script: %s does not compile\n", argv[1]);
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(bytecode.data(), std::streamsize(bytecode.size()));
  if (!out.flush()) {
    std::fprintf(stderr, "lumbrix-compile-script: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
