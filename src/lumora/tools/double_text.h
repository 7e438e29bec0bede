#pragma once

#include <string>

namespace Tools {

// The shortest text that reads back as `value`, in the form the plain
// std::to_chars(double) overload gives: fixed or scientific notation,
// whichever is shorter (fixed on a tie), with the integer's exact digits in
// fixed notation, "inf", "nan" and "-0" as they are. Independent of the
// C locale.
//
// std::to_chars of a double is not used because Apple's libc++ makes it
// unavailable below iOS 16.3; {fmt} (header-only) gives the digits.
std::string ShortestDoubleText(double value);

}  // namespace Tools
