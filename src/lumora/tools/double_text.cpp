#define FMT_HEADER_ONLY
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include <lumora/tools/double_text.h>

namespace Tools {

std::string ShortestDoubleText(double value) {
  // {fmt}'s text of a double has the fewest digits that read back (the
  // nearer of two such); only its choice between fixed and scientific
  // notation differs from std::to_chars', so its digits are laid out again.
  const std::string text = fmt::format("{}", value);
  if (!std::isfinite(value) || value == 0) return text;  // "inf", "-nan", "-0"

  std::string_view body = text;
  const std::string_view sign = body.front() == '-' ? "-" : "";
  body.remove_prefix(sign.size());
  int written_exponent = 0;
  if (const std::size_t e = body.find('e'); e != std::string_view::npos) {
    const std::string_view digits = body.substr(e + 1);
    std::from_chars(digits.data() + (digits.front() == '+'), digits.data() + digits.size(),
                    written_exponent);
    body = body.substr(0, e);
  }
  const std::size_t point = body.find('.');
  const int whole_digits = static_cast<int>(point == std::string_view::npos ? body.size() : point);
  // Significant digits (no point, no leading or trailing zeros) and the
  // exponent of the first: value = d1.d2d3... x 10^exponent.
  std::string digits;
  for (const char c : body) {
    if (c != '.') digits.push_back(c);
  }
  const std::size_t leading = digits.find_first_not_of('0');
  digits.erase(0, leading);
  digits.erase(digits.find_last_not_of('0') + 1);
  const int exponent = written_exponent + whole_digits - 1 - static_cast<int>(leading);
  const int count = static_cast<int>(digits.size());

  std::string scientific = digits.substr(0, 1);
  if (count > 1) scientific += "." + digits.substr(1);
  const int magnitude = std::abs(exponent);
  scientific += exponent < 0 ? "e-" : "e+";
  if (magnitude < 10) scientific += '0';
  scientific += std::to_string(magnitude);

  std::string fixed;
  if (exponent < 0) {
    fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  } else if (count > exponent + 1) {
    fixed = digits.substr(0, static_cast<size_t>(exponent) + 1) + "." +
            digits.substr(static_cast<size_t>(exponent) + 1);
  } else {
    // An integer: its exact digits, which may differ from the shortest ones
    // padded with zeros.
    fixed = fmt::format("{:.0f}", std::fabs(value));
  }
  return std::string(sign) + (fixed.size() <= scientific.size() ? fixed : scientific);
}

}  // namespace Tools
