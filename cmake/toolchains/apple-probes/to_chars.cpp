// Must not compile for iOS 13: Apple's libc++ marks floating-point
// std::to_chars unavailable there (scripts/test.sh expects the refusal).
#include <charconv>

int ShortestDigits(char* out, double value) {
  return static_cast<int>(std::to_chars(out, out + 32, value).ptr - out);
}
