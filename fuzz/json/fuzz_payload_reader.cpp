// Feeds arbitrary bytes to one long-lived payload reader and checks after
// every input that:
//  - the reader accepts exactly the JSON objects that an independent parser
//    (nlohmann::json) accepts, within the reader's size and depth limits, and
//    gives the same texts for their string, literal and null values (an
//    unpaired surrogate escape, which the reader reads as U+FFFD, is given
//    to the reference as \uFFFD);
//  - the text form of an accepted map reads back to the same map;
//  - a fixed valid payload still reads to its expected texts afterwards.
// Any disagreement aborts, so the fuzzer reports it as a crash.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <lumora/platform/json/payload_reader.h>

namespace {

using plexa::json::Describe;
using plexa::json::PayloadError;
using plexa::json::PayloadMap;
using plexa::json::PayloadReader;

constexpr std::string_view kValidPayload =
    R"({"functionName":"onFinish","slotId":"60300","error":"","isReward":"true"})";

[[noreturn]] void Fail(const char* what, std::string_view detail = {}) {
  std::fprintf(stderr, "fuzz_payload_reader: %s %.*s\n", what, static_cast<int>(detail.size()),
               detail.data());
  std::abort();
}

void Check(bool ok, const char* what, std::string_view detail = {}) {
  if (!ok) Fail(what, detail);
}

// The code unit of the \u escape whose four hex digits start at `at`, or -1.
long EscapedUnit(std::string_view text, std::size_t at) {
  if (at + 4 > text.size()) return -1;
  long unit = 0;
  for (std::size_t i = at; i < at + 4; ++i) {
    const char c = text[i];
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
    if (digit < 0) return -1;
    unit = unit * 16 + digit;
  }
  return unit;
}

// `text` with every escape of an unpaired surrogate written as \uFFFD: the
// reader reads such an escape as U+FFFD, the reference refuses it.
std::string WithLoneSurrogatesReplaced(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out.push_back(text[i]);
      continue;
    }
    const long unit = text[i + 1] == 'u' ? EscapedUnit(text, i + 2) : -1;
    if (unit < 0xD800 || unit > 0xDFFF) {
      out.append(text.substr(i, 2));  // any other escape, kept as it is
      ++i;
      continue;
    }
    const bool pairs = unit < 0xDC00 && text.substr(i + 6).starts_with("\\u") &&
                       EscapedUnit(text, i + 8) >= 0xDC00 && EscapedUnit(text, i + 8) <= 0xDFFF;
    if (pairs) {
      out.append(text.substr(i, 12));
      i += 11;
    } else {
      out.append("\\uFFFD");
      i += 5;
    }
  }
  return out;
}

// Nesting depth of a parsed value, the outermost container counting as one.
std::size_t Depth(const nlohmann::json& value) {
  std::size_t deepest = 0;
  if (value.is_structured()) {
    for (const auto& child : value) {
      const std::size_t d = Depth(child);
      if (d > deepest) deepest = d;
    }
    return deepest + 1;
  }
  return 0;
}

void CheckAgainstReference(std::string_view text, const PayloadMap* map, PayloadError error) {
  // The reference reads a NUL byte as the end of its input; the reader does
  // not, so such inputs are left to the other checks.
  if (text.find('\0') != std::string_view::npos) return;
  if (text.size() > plexa::json::kMaxPayloadBytes) return;
  nlohmann::json reference;
  try {
    reference = nlohmann::json::parse(WithLoneSurrogatesReplaced(text));
  } catch (const nlohmann::json::out_of_range&) {
    // A number beyond double range: valid JSON, which the reference cannot
    // hold; the reader keeps its text.
    return;
  } catch (const nlohmann::json::exception&) {
    Check(map == nullptr, "accepted what the reference rejects:", text);
    return;
  }
  if (!reference.is_object()) {
    Check(map == nullptr, "accepted a payload that is no object:", text);
    return;
  }
  if (Depth(reference) > plexa::json::kMaxDepth) {
    Check(map == nullptr && error == PayloadError::kTooDeep, "too deep but not refused:", text);
    return;
  }
  Check(map != nullptr, "rejected a valid object:", Describe(error));
  Check(map->size() == reference.size(), "key count differs from the reference:", text);
  for (const auto& [key, value] : reference.items()) {
    Check(map->Contains(key), "key missing:", key);
    const std::string_view got = map->Get(key);
    if (value.is_string()) {
      Check(got == value.get_ref<const std::string&>(), "string text differs:", key);
    } else if (value.is_boolean()) {
      Check(got == (value.get<bool>() ? "True" : "False"), "literal text differs:", key);
    } else if (value.is_null()) {
      Check(got.empty(), "null text not empty:", key);
    } else if (value.is_structured()) {
      // The compact text is JSON again, and means the same value.
      const nlohmann::json again = nlohmann::json::parse(got, nullptr, false);
      Check(!again.is_discarded() && again == value, "compact text differs:", key);
    } else {
      // A number keeps its text as written, so it reads back to the same number.
      const nlohmann::json again = nlohmann::json::parse(got, nullptr, false);
      Check(!again.is_discarded() && again.is_number() && again == value,
            "number text differs:", key);
    }
  }
}

void CheckFixedPayload(PayloadReader& reader) {
  const PayloadMap* map = reader.Parse(kValidPayload);
  Check(map != nullptr, "fixed payload rejected:", Describe(reader.error()));
  Check(map->Get("functionName") == "onFinish" && map->Get("slotId") == "60300" &&
            map->Get("error").empty() && map->Contains("error") && map->Get("isReward") == "true" &&
            map->size() == 4,
        "fixed payload read wrong:", map->ToText());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static PayloadReader reader;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const PayloadMap* map = reader.Parse(text);
  const PayloadError error = reader.error();
  Check((map != nullptr) == (error == PayloadError::kNone), "success and reason disagree");

  CheckAgainstReference(text, map, error);

  if (map) {
    // The map's texts are views of the reader's memory: kept by value before
    // the reader reads again.
    std::vector<std::pair<std::string, std::string>> before;
    for (const auto& entry : map->entries()) before.emplace_back(entry.key, entry.text);
    const std::string form = map->ToText();
    if (form.size() <= plexa::json::kMaxPayloadBytes) {
      const PayloadMap* again = reader.Parse(form);
      Check(again != nullptr, "text form rejected:", Describe(reader.error()));
      std::vector<std::pair<std::string, std::string>> after;
      for (const auto& entry : again->entries()) after.emplace_back(entry.key, entry.text);
      Check(after == before, "text form reads back differently:", form);
    }
  }

  CheckFixedPayload(reader);
  return 0;
}
