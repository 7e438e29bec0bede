/*
 * Starts the player binary as a child process and hands back what it wrote and how it ended.
 * RunPlayer builds the argument and environment lists, points the child's output streams at two
 * temporary files, then polls until the child exits or its deadline passes. The files are read
 * into the PlayerRun and removed at the end, and the error file is also read during the run when
 * the time limit waits for a note.
 */
#include "spawn.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <thread>

extern char** environ;

namespace lumora::testing {
namespace {

// Variables whose values the player takes as settings.
constexpr std::array kSettingVariables = {
    "LUMORA_PUB_KEY",          "LUMORA_APPSFLYER_DEV_KEY",
    "LUMORA_APPSFLYER_APP_ID", "LUMORA_TALKINGDATA_APP_KEY",
    "LUMORA_JVM_OPTIONS",
};

// SDL's video start asks D-Bus for the session bus; with none known, libdbus
// forks a launcher, and under AddressSanitizer that child was seen to hang
// for good on an allocator lock that a thread of the Java VM held at the
// fork. Every run gets an address that leads nowhere, so nothing is forked.
constexpr std::string_view kSessionBusVariable = "DBUS_SESSION_BUS_ADDRESS";
constexpr std::string_view kNoSessionBus = "unix:path=/nonexistent/lumora-test-session-bus";

// The '=' check demands the whole name: "LUMORA_PUB_KEY_2=x" does not match "LUMORA_PUB_KEY".
// Indexing the entry is in bounds because the comparison has already matched that many characters.
bool IsVariable(const char* entry, std::string_view name) {
  return std::strncmp(entry, name.data(), name.size()) == 0 && entry[name.size()] == '=';
}

// Names in `extra` are dropped here so that the child does not get two entries for one name when
// RunPlayer appends them.
bool IsLeftOut(const char* entry, const Environment& extra) {
  for (const char* name : kSettingVariables) {
    if (IsVariable(entry, name)) return true;
  }
  if (IsVariable(entry, kSessionBusVariable)) return true;
  for (const auto& variable : extra) {
    if (IsVariable(entry, variable.first)) return true;
  }
  return false;
}

// A file that cannot be opened reads as an empty string.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

// Empty lines inside the text are kept, but a final line end adds none: "a\n\nb\n" gives "a", "",
// "b".
std::vector<std::string> PlayerRun::Lines() const {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::filesystem::path TempPath(const std::string& name) {
  return std::filesystem::path(::testing::TempDir()) / (std::to_string(::getpid()) + "-" + name);
}

PlayerRun RunPlayer(const std::vector<std::string>& args, const Environment& extra,
                    const TimeLimit& timeLimit) {
  // Together with the process id, the counter gives each run in this process its own pair of
  // files.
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
    if (!IsLeftOut(*entry, extra)) envStore.emplace_back(*entry);
  }
  bool busGiven = false;
  for (const auto& [name, value] : extra) {
    envStore.push_back(name + "=" + value);
    busGiven = busGiven || name == kSessionBusVariable;
  }
  if (!busGiven)
    envStore.push_back(std::string(kSessionBusVariable) + "=" + std::string(kNoSessionBus));
  // The pointers refer into envStore's strings, so they are taken only once it is complete; a
  // later push_back could move them.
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
  // posix_spawn returns the error number itself, hence strerror(failed) and not errno.
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0)
    throw std::runtime_error(std::string("cannot start the player: ") + std::strerror(failed));

  PlayerRun run;
  int wstatus = 0;
  using Clock = std::chrono::steady_clock;
  // A note that never shows ends the run a minute later.
  const auto latest = Clock::now() + std::chrono::minutes(1) + timeLimit.limit;
  // A deadline equal to `latest` also means "note not seen yet". With a limit of 100 s, `latest`
  // is 160 s after the start; a note seen at 5 s moves the deadline to 105 s.
  auto deadline = timeLimit.afterNote.empty() ? Clock::now() + timeLimit.limit : latest;
  for (;;) {
    // WNOHANG returns 0 while the player runs, so the loop can go on to the note and the deadline.
    const pid_t done = ::waitpid(pid, &wstatus, WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) throw std::runtime_error("waitpid failed");
    if (deadline == latest && !timeLimit.afterNote.empty() &&
        ReadAll(errFile).find(timeLimit.afterNote) != std::string::npos) {
      deadline = Clock::now() + timeLimit.limit;
    }
    if (Clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      // The killed child must still be reaped, which also fills wstatus for the status below.
      while (::waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
      }
      run.stopped = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // An exit code of 1 gives 1, while death by a signal, including the SIGKILL above, gives -1.
  run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  run.out = ReadAll(outFile);
  run.err = ReadAll(errFile);
  std::filesystem::remove(outFile);
  std::filesystem::remove(errFile);
  return run;
}

}  // namespace lumora::testing
