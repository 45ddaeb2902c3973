// Each application's derived keys, kept between requests so that a request
// costs no key derivation. An entry remembers the key it was derived from and
// is derived again when the key read with the application's row differs, so a
// key changed by the admin command is in force at the next request.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "service/AuthCode.h"

namespace lumbrix::server {

class DerivedKeyCache {
 public:
  // At most `capacity` applications are kept; when more come, the cache
  // starts afresh (ids come only from rows that exist, so this is rare).
  explicit DerivedKeyCache(std::size_t capacity = 4096) : capacity_(capacity) {}

  // The derived keys of `key`, application `appId`'s key as stored now.
  std::shared_ptr<const AuthCode::DerivedKeys> For(const std::string& appId, const std::string& key);

  // How many derivations the cache has made: what keeping them saves.
  std::size_t Derivations() const;

 private:
  struct Entry {
    std::string key;
    std::shared_ptr<const AuthCode::DerivedKeys> keys;
  };

  mutable std::mutex mutex_;
  std::unordered_map<std::string, Entry> entries_;
  std::size_t capacity_;
  std::size_t derivations_ = 0;
};

}  // namespace lumbrix::server
