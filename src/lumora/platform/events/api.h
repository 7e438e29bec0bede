#pragma once

// What the plugin's shared library (liblumora.so, the android configuration)
// exports. Its code is compiled with hidden visibility; each public header
// wraps its declarations in LUMORA_API_BEGIN and LUMORA_API_END, so that what
// a game's own library calls is exported and nothing else is: neither the
// plugin's internals nor the C++ standard library's, nlohmann's or
// simdjson's code compiled into it. Where the visibility is default anyway
// (the static libraries, the iOS archive) the two change nothing.

#if defined(__GNUC__) || defined(__clang__)
#define LUMORA_API_BEGIN _Pragma("GCC visibility push(default)")
#define LUMORA_API_END _Pragma("GCC visibility pop")
#else
#define LUMORA_API_BEGIN
#define LUMORA_API_END
#endif
