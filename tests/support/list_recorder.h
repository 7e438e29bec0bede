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

// Adds to `list` a handler that appends `label` and its arguments to `out`.
// `out` must outlive the handler's use (a suite's fixture member does).
template <class List>
void RecordList(List& list, std::vector<std::string>& out, std::string label,
                FlagWords words = {}) {
  list.Add(List::HandlerType::Of(
      [&out, label = std::move(label), words = std::move(words)](const auto&... args) {
        std::string text = label;
        ((text += ' ', text += detail::Word(args, words)), ...);
        out.push_back(std::move(text));
      }));
}

}  // namespace lumora::testing
