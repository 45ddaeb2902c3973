#include "platform/automation/ScriptHeap.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
// Built with the engine (duktape_unit.c): makes the running thread stop at
// its next instruction for the deadline check.
void lumbrix_duk_interrupt_now(duk_context* ctx);
duk_bool_t lumbrix_duk_exec_timeout_check(void* udata);
}

namespace win {

std::uint64_t ScriptClockMs() {
  // The coarse clock costs a few nanoseconds; its resolution of a few
  // milliseconds is far below any time-out.
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return std::uint64_t(now.tv_sec) * 1000u + std::uint64_t(now.tv_nsec) / 1000000u;
}

bool ScriptHeapLimits::PastDeadline() {
  if (deadlineMs == 0) return false;
  if (!timedOut && ScriptClockMs() >= deadlineMs) {
    timedOut = true;
    if (ctx) lumbrix_duk_interrupt_now(ctx);
  }
  return timedOut;
}

namespace {

// Every block carries its size in front, so the cap counts live bytes; past
// the deadline every allocation fails.
constexpr std::size_t kHeader = alignof(std::max_align_t);

bool Refuse(ScriptHeapLimits& limits, std::size_t growth) {
  if (limits.PastDeadline()) return true;
  if (growth > limits.cap - limits.used) {
    limits.outOfMemory = true;
    return true;
  }
  return false;
}

void* Allocate(void* udata, duk_size_t size) {
  auto* limits = static_cast<ScriptHeapLimits*>(udata);
  if (Refuse(*limits, size)) return nullptr;
  auto* block = static_cast<unsigned char*>(std::malloc(kHeader + size));
  if (!block) return nullptr;
  std::memcpy(block, &size, sizeof size);
  limits->used += size;
  return block + kHeader;
}

void Free(void* udata, void* pointer) {
  if (!pointer) return;
  auto* block = static_cast<unsigned char*>(pointer) - kHeader;
  std::size_t size;
  std::memcpy(&size, block, sizeof size);
  static_cast<ScriptHeapLimits*>(udata)->used -= size;
  std::free(block);
}

void* Reallocate(void* udata, void* pointer, duk_size_t size) {
  if (!pointer) return Allocate(udata, size);
  if (size == 0) {
    Free(udata, pointer);
    return nullptr;
  }
  auto* limits = static_cast<ScriptHeapLimits*>(udata);
  auto* block = static_cast<unsigned char*>(pointer) - kHeader;
  std::size_t old;
  std::memcpy(&old, block, sizeof old);
  if (size > old && Refuse(*limits, size - old)) return nullptr;
  auto* resized = static_cast<unsigned char*>(std::realloc(block, kHeader + size));
  if (!resized) return nullptr;
  std::memcpy(resized, &size, sizeof size);
  limits->used = limits->used - old + size;
  return resized + kHeader;
}

[[noreturn]] void Fatal(void*, const char* message) {
  // Only reached for an error outside every protected call, which this
  // file never makes: a broken invariant, not a script's doing.
  std::fprintf(stderr, "script engine: fatal error: %s\n", message ? message : "");
  std::abort();
}

}  // namespace

duk_context* CreateScriptHeap(ScriptHeapLimits& limits) {
  limits.ctx = duk_create_heap(Allocate, Reallocate, Free, &limits, Fatal);
  return limits.ctx;
}

}  // namespace win

// Called by the engine every few instructions.
extern "C" duk_bool_t lumbrix_duk_exec_timeout_check(void* udata) {
  auto* limits = static_cast<win::ScriptHeapLimits*>(udata);
  return limits != nullptr && limits->PastDeadline();
}
