#pragma once

// Records what a handler list raises, as one text per raise: the label it is
// given, then each argument, separated by spaces ("loadError 1 e1",
// "close 60300 true"; an empty argument keeps its space: "showError 60300 ").
// The ad APIs' lists (api_game_recorder.h) and the clients' and receivers'
// own lists are all recorded this way. Header-only, so that the test support
// library links the engine only.

#include <string>
#include <utility>
#include <vector>

#include <lumora/platform/events/connection.h>

namespace lumora::testing {

// The words a flag argument is written as.
struct FlagWords {
  std::string yes = "true";
  std::string no = "false";
};

namespace detail {

inline const std::string& Word(const std::string& text, const FlagWords&) { return text; }
inline const std::string& Word(bool flag, const FlagWords& words) {
  return flag ? words.yes : words.no;
}

}  // namespace detail

// Subscribes handlers that append their label and arguments to `out`. The
// subscriptions end with the recorder, so a list raised after a suite's case
// (another case of the same process) writes nowhere: declare the recorder
// after the texts it writes, so that it goes first.
class ListRecorder {
 public:
  explicit ListRecorder(std::vector<std::string>& out) : out_(out) {}

  template <class List>
  void Record(List& list, std::string label, FlagWords words = {}) {
    subscriptions_.push_back(list.Subscribe(List::HandlerType::Of(
        [&out = out_, label = std::move(label), words = std::move(words)](const auto&... args) {
          std::string text = label;
          ((text += ' ', text += detail::Word(args, words)), ...);
          out.push_back(std::move(text));
        })));
  }

 private:
  std::vector<std::string>& out_;
  std::vector<plexa::Connection> subscriptions_;
};

}  // namespace lumora::testing
