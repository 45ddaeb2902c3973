/*
 * A process-wide vector of control entries. AddControlEntry fills it, and SelectControlRecord
 * reads it through the 1-based index a window keeps in its "Fc_lbID" property.
 */
#include "graphics/ControlRegistry.h"

#include <utility>

namespace lumbrix {

namespace {

// Unsynchronised, like the whole library: it lives on the window thread.
std::vector<ControlEntry>& Registry() {
  static std::vector<ControlEntry> entries;
  return entries;
}

// The entry the window's "Fc_lbID" property names, or null.
const ControlEntry* EntryOf(win::HWND window) {
  if (window == nullptr || !win::IsWindow(window)) return nullptr;
  // A window without the property reads as 0, which falls below the range.
  const auto index = reinterpret_cast<std::intptr_t>(win::GetPropA(window, "Fc_lbID"));
  const auto& entries = Registry();
  if (index < 1 || static_cast<std::size_t>(index) > entries.size()) return nullptr;
  return &entries[static_cast<std::size_t>(index) - 1];
}

}  // namespace

std::size_t AddControlEntry(ControlEntry entry) {
  Registry().push_back(std::move(entry));
  // The size after the push is the new entry's 1-based index, so the first entry gives 1.
  return Registry().size();
}

void ClearControlRegistry() { Registry().clear(); }

std::size_t ControlRegistrySize() { return Registry().size(); }

std::optional<ControlRecord> SelectControlRecord(win::HWND window, std::intptr_t hookValue) {
  const ControlEntry* entry = EntryOf(window);
  if (entry == nullptr) return std::nullopt;
  if (hookValue <= 0) return entry->defaultRecord;
  // Item values run from 1 to the item count; asking for 3 with two items gives nothing.
  if (static_cast<std::size_t>(hookValue) > entry->items.size()) return std::nullopt;
  return entry->items[static_cast<std::size_t>(hookValue) - 1];
}

}  // namespace lumbrix
