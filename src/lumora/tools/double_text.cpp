#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <lumora/tools/double_text.h>

namespace Tools {

namespace {

// Significant decimal digits (no point, no trailing zeros) and the exponent
// of the first digit: value = 0.d1d2... x 10^(exponent + 1).
struct Decimal {
  std::string digits;
  int exponent = 0;
};

// The digits and exponent of `value` (finite, positive) correctly rounded to
// `precision` significant digits. The text of "%.*e" is read without its
// decimal point, which the C locale may spell in any way.
Decimal Rounded(double value, int precision) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, value);
  Decimal d;
  const char* p = buffer;
  for (; *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') d.digits.push_back(*p);
  }
  d.exponent = std::atoi(p + 1);
  return d;
}

// Whether `d` reads back as `value`. The text has no decimal point, so
// strtod reads it the same in every locale.
bool ReadsBackAs(const Decimal& d, double value) {
  const std::string text =
      d.digits + "e" + std::to_string(d.exponent - static_cast<int>(d.digits.size()) + 1);
  return std::strtod(text.c_str(), nullptr) == value;
}

// The next decimal of the same number of digits above `d`.
Decimal NextUp(Decimal d) {
  size_t i = d.digits.size();
  while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
  if (i == 0) {
    d.digits.insert(d.digits.begin(), '1');
    d.digits.pop_back();
    ++d.exponent;
  } else {
    ++d.digits[i - 1];
  }
  return d;
}

// The fewest digits that read back as `value`; of two such, the nearer.
// The correctly rounded candidate is the nearest one; only where the gap
// below `value` is half the gap above (at a power of two) can it miss the
// interval that reads back while the candidate above is inside.
Decimal Shortest(double value) {
  for (int precision = 1; precision < 17; ++precision) {
    const Decimal nearest = Rounded(value, precision);
    if (ReadsBackAs(nearest, value)) return nearest;
    const Decimal above = NextUp(nearest);
    if (ReadsBackAs(above, value)) return above;
  }
  return Rounded(value, 17);  // 17 digits always read back
}

}  // namespace

std::string ShortestDoubleText(double value) {
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isnan(value)) return sign + "nan";
  if (std::isinf(value)) return sign + "inf";
  if (value == 0) return sign + "0";
  value = std::fabs(value);

  Decimal d = Shortest(value);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  const int count = static_cast<int>(d.digits.size());

  std::string scientific = d.digits.substr(0, 1);
  if (count > 1) scientific += "." + d.digits.substr(1);
  const int magnitude = std::abs(d.exponent);
  scientific += d.exponent < 0 ? "e-" : "e+";
  if (magnitude < 10) scientific += '0';
  scientific += std::to_string(magnitude);

  std::string fixed;
  if (d.exponent < 0) {
    fixed = "0." + std::string(static_cast<size_t>(-d.exponent - 1), '0') + d.digits;
  } else if (count > d.exponent + 1) {
    fixed = d.digits.substr(0, static_cast<size_t>(d.exponent) + 1) + "." +
            d.digits.substr(static_cast<size_t>(d.exponent) + 1);
  } else {
    // An integer: its exact digits, as many as the shortest ones padded
    // with zeros. "%.0f" has no decimal point to depend on the locale.
    char buffer[320];
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
    fixed = buffer;
  }
  return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

}  // namespace Tools
