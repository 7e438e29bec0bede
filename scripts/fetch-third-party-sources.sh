#!/usr/bin/env bash
# Fetches the sources of the C and C++ libraries the plugin compiles into its
# device artifacts (simdjson, PCRE2, utf8proc, and the headers of nlohmann's
# JSON and {fmt}) as
# Debian's source packages,
# unpacked with Debian's patches into a cache folder:
#   scripts/fetch-third-party-sources.sh [CACHE]
# CACHE defaults to $LUMORA_THIRD_PARTY_SOURCE_DIR or
# /opt/lumora/third-party-sources. It ends up holding simdjson/, pcre2/,
# utf8proc/, nlohmann-json3/ and fmtlib/ (links to the unpacked versioned
# folders),
# which a build uses with
# -DLUMORA_THIRD_PARTY=source -DLUMORA_THIRD_PARTY_SOURCE_DIR=CACHE
# (cmake/ThirdPartySources.cmake).
#
# The system's apt configuration is left alone: the deb-src entries are
# derived at run time from the system's own deb entries (the same mirrors and
# suites) into CACHE/apt, with package lists and caches of their own there.
# Safe to run again: a package already unpacked is not fetched again.
set -euo pipefail
cache=${1:-${LUMORA_THIRD_PARTY_SOURCE_DIR:-/opt/lumora/third-party-sources}}
packages=(simdjson pcre2 utf8proc nlohmann-json3 fmtlib)

have_all() {
  for p in "${packages[@]}"; do
    [ -d "$cache/$p" ] || return 1
  done
}
if have_all; then
  echo "fetch-third-party-sources: ${packages[*]} present in $cache"
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
"${sudo_cmd[@]}" mkdir -p "$cache"
"${sudo_cmd[@]}" chown "$(id -u):$(id -g)" "$cache"
# apt downloads as its own unprivileged user: it must reach the folders.
chmod 755 "$cache"
apt=$cache/apt
mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache"
chmod -R a+rX "$apt"

# One-line entries (sources.list, *.list): each deb line as a deb-src line.
# deb822 stanzas (*.sources): each stanza whose types name deb, with deb-src
# as its only type; its other fields (mirrors, suites, keys) as they are.
: >"$apt/sources.list"
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$list" ] || continue
  sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$list" >>"$apt/sources.list"
done
rm -f "$apt/sources.list.d"/*.sources
for sources in /etc/apt/sources.list.d/*.sources; do
  [ -f "$sources" ] || continue
  awk 'BEGIN { RS = ""; ORS = "\n\n" }
       /(^|\n)Types:[^\n]*[[:space:]]deb([[:space:]]|$)/ && !/(^|\n)Enabled:[[:space:]]*no/ {
         sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' \
    "$sources" >"$apt/sources.list.d/$(basename "$sources")"
done
if ! grep -qs . "$apt/sources.list" "$apt/sources.list.d"/*.sources; then
  echo "fetch-third-party-sources: the system's apt configuration names no deb entry" >&2
  exit 1
fi

apt_options=(
  -o "Dir::Etc::SourceList=$apt/sources.list"
  -o "Dir::Etc::SourceParts=$apt/sources.list.d"
  -o "Dir::State::Lists=$apt/lists"
  -o "Dir::Cache=$apt/cache"
)
echo "fetch-third-party-sources: updating the source lists in $apt"
# A repository that publishes no sources fails its part of the update; the
# others still give their lists, and apt-get source below says plainly if a
# package is then not found.
if ! "${sudo_cmd[@]}" apt-get "${apt_options[@]}" update -qq; then
  echo "fetch-third-party-sources: some source lists could not be updated; going on with the others" >&2
fi
work=$cache/download
rm -rf "$work"
mkdir -p "$work"
# apt downloads as its own unprivileged user, into a folder it may write.
if [ "$(id -u)" -eq 0 ] && id _apt >/dev/null 2>&1; then
  chown _apt "$work"
fi
# dpkg-source lists every file it unpacks; only its errors are shown.
(cd "$work" && apt-get "${apt_options[@]}" source -qq "${packages[@]}" >/dev/null)
for p in "${packages[@]}"; do
  # The unpacked folder is <package>-<upstream version>.
  unpacked=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name "$p-*" | head -n1)
  [ -n "$unpacked" ] || {
    echo "fetch-third-party-sources: apt-get source $p unpacked nothing" >&2
    exit 1
  }
  rm -rf "${cache:?}/$(basename "$unpacked")"
  mv "$unpacked" "$cache/"
  mv "$work"/"${p}"_*.dsc "$cache/"
  ln -sfn "$(basename "$unpacked")" "$cache/$p"
done
rm -rf "$work"
echo "fetch-third-party-sources: ${packages[*]} unpacked into $cache"
