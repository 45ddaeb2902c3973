// The launcher run headless (lumbrix-snapshot) as its own process, and fake
// services that answer it with texts a test chooses.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "launcher/Settings.h"
#include "service/AuthCode.h"
#include "tests/support/ReferenceService.h"

namespace lumbrix::testing {

inline constexpr const char* kGetInfoPath = "/index.php/api/Software/getInfo";

// Runs the launcher for `ms` of virtual time against the service at
// `baseAddress`; its snapshots, shell.log and exit.json go to `out`.
inline CapturedRun RunHeadless(const std::filesystem::path& out, const std::string& baseAddress, int ms,
                               std::vector<std::string> extra = {}) {
  std::vector<std::string> args{"--out",   out.string(), "--ms",      std::to_string(ms),
                                "--every", "1000",       "--service", baseAddress};
  args.insert(args.end(), extra.begin(), extra.end());
  return RunCaptured(LUMBRIX_SNAPSHOT_BINARY, args);
}

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Answers getInfo with `json`, enciphered with the launcher's own key.
inline void AnswerGetInfo(RecordingServer& server, const std::string& json) {
  server.Route(kGetInfoPath, CannedResponse{200, {}, AuthCode::Encode(json, LauncherSettings{}.appKey)});
}

}  // namespace lumbrix::testing
