#include "spawn.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace lumora::testing {
namespace {

// Variables whose values the player takes as settings.
constexpr std::array kSettingVariables = {
    "LUMORA_PUB_KEY",          "LUMORA_APPSFLYER_DEV_KEY",
    "LUMORA_APPSFLYER_APP_ID", "LUMORA_TALKINGDATA_APP_KEY",
    "LUMORA_JVM_OPTIONS",
};

bool IsSettingVariable(const char* entry) {
  for (const char* name : kSettingVariables) {
    const std::size_t length = std::strlen(name);
    if (std::strncmp(entry, name, length) == 0 && entry[length] == '=') return true;
  }
  return false;
}

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::vector<std::string> PlayerRun::Lines() const {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

PlayerRun RunPlayer(const std::vector<std::string>& args, const Environment& extra) {
  static int runs = 0;
  const std::string base = std::filesystem::path(::testing::TempDir()) /
                           ("player-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
  const std::string outFile = base + ".out";
  const std::string errFile = base + ".err";

  std::vector<std::string> argStore = {LUMORA_PLAYER_BINARY};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : argStore) argv.push_back(arg.data());
  argv.push_back(nullptr);

  std::vector<std::string> envStore;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (!IsSettingVariable(*entry)) envStore.emplace_back(*entry);
  }
  for (const auto& [name, value] : extra) envStore.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (std::string& entry : envStore) envp.push_back(entry.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0)
    throw std::runtime_error(std::string("cannot start the player: ") + std::strerror(failed));

  int wstatus = 0;
  while (::waitpid(pid, &wstatus, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  }
  PlayerRun run;
  run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  run.out = ReadAll(outFile);
  run.err = ReadAll(errFile);
  std::filesystem::remove(outFile);
  std::filesystem::remove(errFile);
  return run;
}

}  // namespace lumora::testing
