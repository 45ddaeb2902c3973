/*
 * Keeps the compiled bytecode of long script texts in one process-wide store keyed by the text,
 * holding at most 16 programs under one mutex. CompileScriptProgram compiles with a fresh engine
 * and puts a tag naming this engine build in front of the dump. ProvideScriptProgram checks that
 * tag, strips it and keeps the rest as Provided. Find hands out shared pointers, so a reader keeps
 * its program even if Keep replaces it or Reject drops it meanwhile.
 */
#include "platform/automation/ScriptPrograms.h"

#include <duktape.h>

#include "platform/automation/ScriptEngine.h"

namespace win {

namespace {

// Bytecode is only valid for the engine build that dumped it: its version,
// its pointer width and its configuration (both sides are built from this
// same source and configuration header).
std::string EngineBuildTag() {
  // The newline ends the tag, which is matched only as a prefix of the bytecode.
  return "lumbrix-bytecode duktape " + std::to_string(DUK_VERSION) + " " + DUK_GIT_DESCRIBE + " " +
         std::to_string(sizeof(void*) * 8) + "-bit\n";
}

}  // namespace

std::string CompileScriptProgram(std::u16string_view source) {
  ScriptEngine engine;
  std::string bytecode;
  if (!engine.Usable() || FAILED(engine.Compile(source, &bytecode, nullptr))) return {};
  return EngineBuildTag() + bytecode;
}

bool ProvideScriptProgram(std::u16string_view source, std::string_view taggedBytecode) {
  const std::string tag = EngineBuildTag();
  // A tag with nothing after it carries no dump and is refused.
  if (!taggedBytecode.starts_with(tag) || taggedBytecode.size() == tag.size()) return false;
  ScriptProgramStore& store = ScriptProgramStore::Instance();
  // Texts under kKeptFrom characters are refused, and so are new texts once the store is full.
  if (!store.Wanted(source)) return false;
  store.Keep(source, std::string(taggedBytecode.substr(tag.size())), ScriptProgramOrigin::Provided);
  return true;
}

ScriptProgramOrigin ScriptProgramOriginOf(std::u16string_view source) {
  const auto program = ScriptProgramStore::Instance().Find(source);
  return program ? program->origin : ScriptProgramOrigin::None;
}

ScriptProgramStore& ScriptProgramStore::Instance() {
  static ScriptProgramStore store;
  return store;
}

std::shared_ptr<const ScriptProgramStore::Program> ScriptProgramStore::Find(std::u16string_view source) {
  // Texts this short are never kept, so the lookup skips the lock.
  if (source.size() < kKeptFrom) return nullptr;
  std::lock_guard lock(mutex_);
  const auto it = programs_.find(source);
  return it == programs_.end() ? nullptr : it->second;
}

bool ScriptProgramStore::Wanted(std::u16string_view source) {
  if (source.size() < kKeptFrom) return false;
  std::lock_guard lock(mutex_);
  // A text already kept may still be replaced when the store is full.
  return programs_.size() < kPrograms || programs_.contains(source);
}

void ScriptProgramStore::Keep(std::u16string_view source, std::string bytecode, ScriptProgramOrigin origin) {
  std::lock_guard lock(mutex_);
  auto program = std::make_shared<const Program>(Program{std::move(bytecode), origin});
  const auto it = programs_.find(source);
  if (it != programs_.end()) it->second = std::move(program);
  else if (programs_.size() < kPrograms) programs_.emplace(std::u16string(source), std::move(program));
}

void ScriptProgramStore::Reject(std::u16string_view source) {
  std::lock_guard lock(mutex_);
  const auto it = programs_.find(source);
  if (it != programs_.end()) programs_.erase(it);
}

}  // namespace win
