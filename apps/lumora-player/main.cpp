// lumora-player: the desktop host of the Lumora plugin's test scenes.
// See --help and the README's section "The desktop player".
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "options.h"
#include "player.h"

int main(int argc, char** argv) {
  using namespace lumora::player;
  try {
    const Options options = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (options.help) {
      std::fputs(Usage().c_str(), stdout);
      return 0;
    }
    return Run(options);
  } catch (const UsageError& failure) {
    std::fprintf(stderr, "lumora-player: %s\n(lumora-player --help lists the options)\n",
                 failure.what());
    return 2;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "lumora-player: error: %s\n", failure.what());
    return 1;
  }
}
