#pragma once

// Runs the lumora-player binary as a user would, with its standard output and
// standard error captured. The settings' environment variables of the
// calling environment are left out, so a run sees only what the test gives.

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace lumora::testing {

struct PlayerRun {
  int status = -1;       // the exit status; -1 when the player did not exit normally
  bool stopped = false;  // still running at its time limit, so the test ended it
  std::string out;
  std::string err;

  // Standard output as lines, without their line ends.
  std::vector<std::string> Lines() const;
};

// Variables of `extra` replace those of the same name.
using Environment = std::vector<std::pair<std::string, std::string>>;

// How long a run may take: `limit` after standard error first shows
// `afterNote` (or after the start, when empty). A run still going then is
// ended, and reads stopped.
struct TimeLimit {
  std::string afterNote;
  std::chrono::milliseconds limit{100000};
};

PlayerRun RunPlayer(const std::vector<std::string>& args, const Environment& extra = {},
                    const TimeLimit& timeLimit = {});

// A path in the test's temporary folder that no other test process uses
// (test runs of other checkouts may share the folder): "<pid>-<name>".
std::filesystem::path TempPath(const std::string& name);

}  // namespace lumora::testing
