// The process-wide part of the Internet calls: libcurl's start-up, the one
// cookie store, the trusted roots and the default limits of new handles.
#pragma once

#include <curl/curl.h>

#include <mutex>
#include <string>

#include "platform/inet/InternetObjects.h"

namespace win::inet {

class CurlProcess {
 public:
  static CurlProcess& Get();

  CURLSH* Cookies() const { return share_; }

  // The system's roots plus any added, as one PEM blob; empty when only the
  // system's are trusted.
  std::string TrustedRoots() const;
  // Trusts the certificates of `pemFile` besides the system's; null: the
  // system's alone.
  void TrustRoots(const char* pemFile);

  Limits DefaultLimits() const;
  bool SetDefaultLimit(DWORD option, DWORD value);

 private:
  CurlProcess();

  CURLSH* share_ = nullptr;
  std::mutex cookieMutex_;
  mutable std::mutex mutex_;
  std::string trustedRoots_;
  Limits defaults_;
};

}  // namespace win::inet
