#!/usr/bin/env bash
# Usage: check-ios-archive.sh BUILD_DIR
#
# The iOS road on the desktop: the ios configuration built on this machine
# (BUILD_DIR, clang with libc++ on glibc), used as an app uses the iOS
# artifact, with the installed seam header and the build's one archive
# (ios/liblumora-desktop.a, ELF: not the iOS artifact, which is
# LumoraIOS.xcframework, scripts/make-xcframework.sh):
#   1. the seam header and its module map are installed;
#   2. the seam header's own example compiles as C and as Objective-C under
#      -Wall -Wextra -Werror, and `@import LumoraIOS;` finds the header;
#   3. examples/ios-app: the app's native half of the seam in plain C (as an
#      Objective-C file would write it) and the game's C++
#      (examples/common/reward_game.cpp), linked against the archive with
#      -lc++, runs to the reward on the iOS road.
# It prints the archive's size and the symbols it leaves to the app.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: check-ios-archive.sh BUILD_DIR}

prefix=$(mktemp -d)
work=$(mktemp -d)
trap 'rm -rf "$prefix" "$work"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

archive=$build/ios/liblumora-desktop.a
seam=$prefix/include/lumora/ios
for file in "$archive" "$seam/lumora_ios_native.h" "$seam/module.modulemap"; do
  [ -f "$file" ] || { echo "check-ios-archive: $file is missing" >&2; exit 1; }
done
if [ -e "$prefix/lib/liblumora-desktop.a" ] || [ -e "$prefix/lib/liblumora.a" ]; then
  echo "check-ios-archive: the desktop's one archive is installed" >&2
  exit 1
fi
flags=(-Wall -Wextra -Werror -I"$prefix/include")

# The example between its #include and "(End of example.)", comment marks off.
sed -n '/^ \*   #include <stdio.h>/,/^ \* (End of example\.)/p' "$seam/lumora_ios_native.h" |
  sed '$d' | sed -E 's/^ \*( {3}|$)//' >"$work/example.c"
grep -q LumoraIOS_RegisterNativeSdk "$work/example.c" ||
  { echo "check-ios-archive: no example found in the seam header" >&2; exit 1; }
for language in c objective-c; do
  clang -x "$language" "${flags[@]}" -c "$work/example.c" -o "$work/example-$language.o"
done
printf '@import LumoraIOS;\nint main(void) { return LumoraIOS_SendMessage(0, 0, 0) == LUMORA_IOS_INVALID_ARGUMENT ? 0 : 1; }\n' \
  >"$work/module.m"
clang -x objective-c -fmodules -fmodules-cache-path="$work/modules" -Wall -Wextra -Werror \
  -I"$seam" -fsyntax-only "$work/module.m"
echo "seam header: its example compiles as C and Objective-C; @import LumoraIOS finds it"

# The app. Apple's libSystem holds the maths functions; glibc keeps them in
# libm, hence -lm here only. Built with the system's simdjson
# (-DLUMORA_THIRD_PARTY=system) the archive lacks it, and it is linked beside.
app=examples/ios-app
clang -std=gnu11 "${flags[@]}" -c "$app/native_sdk.c" -o "$work/native_sdk.o"
clang++ -std=c++20 -stdlib=libc++ "${flags[@]}" -c examples/common/reward_game.cpp -o "$work/game.o"
simdjson=""
ar t "$archive" | grep -qx 'simdjson\.cpp\.o' || simdjson=$(pkg-config --libs simdjson)
# shellcheck disable=SC2086 # pkg-config's words
clang "$work/native_sdk.o" "$work/game.o" "$archive" -lc++ -lm $simdjson -o "$work/ios-app"
"$work/ios-app" >"$work/out.txt" 2>&1 || { cat "$work/out.txt"; exit 1; }
grep -x "ios-app: rewarded for slot 60300, heard on the frame thread" "$work/out.txt"

# What the archive leaves undefined beyond the C and C++ libraries.
nm --defined-only --format=just-symbols "$archive" 2>/dev/null | sort -u >"$work/defined"
nm --undefined-only --format=just-symbols "$archive" 2>/dev/null | sort -u >"$work/undefined"
libcxx=$(clang++ -stdlib=libc++ -print-file-name=libc++.so.1)
libcxxabi=$(clang++ -stdlib=libc++ -print-file-name=libc++abi.so.1)
for lib in "$libcxx" "$libcxxabi" /lib/x86_64-linux-gnu/libc.so.6 /lib/x86_64-linux-gnu/libm.so.6; do
  [ -f "$lib" ] && nm -D --defined-only --format=just-symbols "$lib" | sed 's/@.*//'
done | sort -u >"$work/system"
# The unwinder, __dso_handle and atexit come with every program's start-up
# files and runtime.
comm -23 "$work/undefined" "$work/defined" | comm -23 - "$work/system" |
  grep -Ev '^(_Unwind_|__dso_handle$|atexit$)' >"$work/left" || true
echo "liblumora-desktop.a: $(stat -c %s "$archive") bytes, $(ar t "$archive" | wc -l) objects;" \
  "undefined beyond libc, libm, libc++ and libc++abi:"
c++filt <"$work/left" | sed 's/^/  /'
