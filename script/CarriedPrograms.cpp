#include "platform/automation/ScriptPrograms.h"
#include "platform/kernel/CodePage.h"
#include "script/carried/CarriedScripts.h"

namespace lumbrix {

// Keyed by the text exactly as a script host hands it to the control, so a
// host's ExecuteStatement of the carried script finds the bytecode. Bytecode
// of another engine build is refused here, and the text is compiled instead.
void ProvideCarriedPrograms() {
  static const bool provided =
      win::ProvideScriptProgram(win::WideFromMultiByte(win::CP_ACP, kAuthCodeScript), kAuthCodeBytecode);
  (void)provided;
}

}  // namespace lumbrix
