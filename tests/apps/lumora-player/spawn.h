#pragma once

// Runs the lumora-player binary as a user would, with its standard output and
// standard error captured. The settings' environment variables of the
// calling environment are left out, so a run sees only what the test gives.

#include <string>
#include <utility>
#include <vector>

namespace lumora::testing {

struct PlayerRun {
  int status = -1;  // the exit status; -1 when the player did not exit normally
  std::string out;
  std::string err;

  // Standard output as lines, without their line ends.
  std::vector<std::string> Lines() const;
};

using Environment = std::vector<std::pair<std::string, std::string>>;

PlayerRun RunPlayer(const std::vector<std::string>& args, const Environment& extra = {});

}  // namespace lumora::testing
