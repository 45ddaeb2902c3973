// Compiled programs of the script control, shared by all its engines.
//
// A large program (a carried script loaded into engine after engine) is
// compiled once and then loaded from its bytecode, several times faster than
// compiling its text again. The bytecode can also be made at build time
// (CompileScriptProgram in a build tool) and provided at start, so that not
// even the first engine compiles it. Bytecode carries a tag naming the engine
// build that made it; bytecode of another build is refused, and a program
// whose bytecode does not load is compiled from its text instead.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace win {

// The program compiled by this engine build, as tagged bytecode; empty when
// the text does not compile.
std::string CompileScriptProgram(std::u16string_view source);

// Offers tagged bytecode for `source`, a text as the script control receives
// it; later runs of that text load it. False, and nothing kept, when the tag
// names another engine build or the text is too short to be kept.
bool ProvideScriptProgram(std::u16string_view source, std::string_view taggedBytecode);

enum class ScriptProgramOrigin {
  None,         // not kept: compiled at every run
  Provided,     // bytecode provided ahead
  CompiledHere  // compiled at its first run in this process
};
ScriptProgramOrigin ScriptProgramOriginOf(std::u16string_view source);

// The store behind the calls above; the script engine's side of it.
class ScriptProgramStore {
 public:
  static constexpr std::size_t kKeptFrom = 1024;  // characters
  static ScriptProgramStore& Instance();

  struct Program {
    std::string bytecode;  // the engine's dump, without the tag
    ScriptProgramOrigin origin;
  };
  std::shared_ptr<const Program> Find(std::u16string_view source);
  // Whether a compilation of `source` should be dumped and kept.
  bool Wanted(std::u16string_view source);
  void Keep(std::u16string_view source, std::string bytecode, ScriptProgramOrigin origin);
  // Drops bytecode that did not load, so the next run compiles and keeps anew.
  void Reject(std::u16string_view source);

 private:
  // Looks a text up without copying it.
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view text) const { return std::hash<std::u16string_view>{}(text); }
  };
  static constexpr std::size_t kPrograms = 16;
  std::mutex mutex_;
  std::unordered_map<std::u16string, std::shared_ptr<const Program>, TextHash, std::equal_to<>> programs_;
};

}  // namespace win
