// The engine log on logcat, as an app's logcat shows it: each entry one write
// under the tag "Lumora", the priority from the entry's kind, long entries
// split at line ends below logcat's limit and nothing lost. Debian's liblog
// writes each entry to stderr as "Lumora <P> <date> <time> <pid> <tid> <text>";
// the test reads them back from there.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/log.h>

namespace {

struct Entry {
  char priority;
  std::string text;
};

// The entries liblog wrote: a line that starts with the header opens one;
// the lines after it, up to the next header, are the rest of its text.
std::vector<Entry> Parse(const std::string& written) {
  static const std::regex header(
      R"(^Lumora ([VDIWEF]) \d\d-\d\d \d\d:\d\d:\d\d(\.\d+)? +\d+ +\d+ )");
  std::vector<Entry> entries;
  std::istringstream lines(written);
  std::string line;
  while (std::getline(lines, line)) {
    std::smatch match;
    if (std::regex_search(line, match, header)) {
      entries.push_back({match[1].str()[0], line.substr(match.length(0))});
    } else if (!entries.empty()) {
      entries.back().text += "\n" + line;
    }
  }
  return entries;
}

// What the entries written by `write` reach liblog as: stderr is a file
// meanwhile.
template <class Write>
std::vector<Entry> Logged(Write write) {
  char path[] = "/tmp/lumora-logcat-XXXXXX";
  const int file = mkstemp(path);
  const int saved = dup(2);
  std::fflush(stderr);
  dup2(file, 2);
  write();
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  close(file);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::remove(path);
  return Parse(text.str());
}

int failures = 0;

void Expect(const std::string& name, const std::vector<Entry>& got,
            const std::vector<Entry>& want) {
  bool same = got.size() == want.size();
  for (std::size_t i = 0; same && i < got.size(); ++i) {
    same = got[i].priority == want[i].priority && got[i].text == want[i].text;
  }
  if (same) return;
  ++failures;
  std::cout << "FAIL " << name << ": " << got.size() << " entries, wanted " << want.size() << "\n";
  for (const Entry& entry : got) {
    std::cout << "  got " << entry.priority << " (" << entry.text.size() << " bytes) "
              << entry.text.substr(0, 60) << "\n";
  }
}

std::string Lines(int count, std::size_t width, char fill) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += '\n';
    text += std::string(width, fill);
  }
  return text;
}

}  // namespace

int main() {
  plexa::Engine::BindMainThread();
  plexa::Log::SetSink({});  // stdout stays out of the way

  Expect("one write per entry, priority by kind", Logged([] {
           plexa::Log::Info("started");
           plexa::Log::Warning("slot ", "60300", " not ready");
           plexa::Log::Error("load failed\nretrying");
           plexa::Log::Exception("thrown", "at Game.step");
         }),
         {{'I', "started"},
          {'W', "slot 60300 not ready"},
          {'E', "load failed\nretrying"},
          {'E', "thrown"}});

  // 5 lines of 999 bytes: 4999 bytes; the first 4 lines (3999 bytes) fit.
  Expect("a long entry is split after the last line end that fits",
         Logged([] { plexa::Log::Warning(Lines(5, 999, 'a')); }),
         {{'W', Lines(4, 999, 'a')}, {'W', Lines(1, 999, 'a')}});

  // One line of 1500 three-byte characters (4500 bytes): the cut falls before
  // the character that would straddle the 4000-byte limit (1333 fit).
  std::string wide;
  for (int i = 0; i < 1500; ++i) wide += "\xe5\xb9\xbf";  // U+5E7F
  Expect("a line longer than the limit is cut between characters",
         Logged([&] { plexa::Log::Info(wide); }),
         {{'I', wide.substr(0, 3999)}, {'I', wide.substr(3999)}});

  using namespace std::string_literals;
  Expect("a NUL ends a piece, the text after it is written too",
         Logged([] { plexa::Log::Error("before\0after"s); }), {{'E', "before"}, {'E', "after"}});

  Expect("an empty entry is one empty write", Logged([] { plexa::Log::Info(""); }), {{'I', ""}});

  if (failures == 0) std::cout << "logcat sink: all cases passed\n";
  return failures == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
