#!/usr/bin/env bash
# Fails on a C or C++ file that differs from what clang-format makes of it
# with the repository's .clang-format. Fix with:
#   clang-format -i FILE...
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t files < <(git ls-files --cached --others --exclude-standard \
  '*.h' '*.hpp' '*.c' '*.cc' '*.cpp' '*.mm')
if ! clang-format --dry-run --Werror "${files[@]}" 2>"${TMPDIR:-/tmp}/check-format.$$"; then
  sed -n 's/^\(.*\):[0-9]*:[0-9]*: .*clang-format-violations.*/differs from .clang-format: \1/p' \
    "${TMPDIR:-/tmp}/check-format.$$" | sort -u >&2
  rm -f "${TMPDIR:-/tmp}/check-format.$$"
  exit 1
fi
rm -f "${TMPDIR:-/tmp}/check-format.$$"
