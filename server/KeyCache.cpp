#include "server/KeyCache.h"

namespace lumbrix::server {

std::shared_ptr<const AuthCode::DerivedKeys> DerivedKeyCache::For(const std::string& appId, const std::string& key) {
  {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(appId);
    if (it != entries_.end() && it->second.key == key) return it->second.keys;
  }
  // Derived outside the lock: two workers may both derive a new key once.
  auto keys = std::make_shared<const AuthCode::DerivedKeys>(AuthCode::DeriveKeys(key));
  std::lock_guard lock(mutex_);
  ++derivations_;
  if (entries_.size() >= capacity_ && !entries_.contains(appId)) entries_.clear();
  entries_[appId] = Entry{key, keys};
  return keys;
}

std::size_t DerivedKeyCache::Derivations() const {
  std::lock_guard lock(mutex_);
  return derivations_;
}

}  // namespace lumbrix::server
