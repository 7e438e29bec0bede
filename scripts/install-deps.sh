#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run.
# Safe to run again: apt-get skips what is already installed.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config python3 clang-format
  clang libclang-rt-14-dev llvm libc++-14-dev libc++abi-14-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  openjdk-17-jdk-headless
  libsimdjson-dev nlohmann-json3-dev libpcre2-dev
  libimgui-dev libsdl2-dev libstb-dev
  fonts-wqy-microhei
  xvfb xauth
  g++-aarch64-linux-gnu qemu-user
  android-liblog-dev proguard-cli patchelf
)
# 64-bit ARM libraries for the cross-built suites and the arm64 android
# library (installed beside the build machine's own through Debian's multiarch).
arm64_packages=(libpcre2-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64 android-liblog-dev:arm64
  zlib1g:arm64)
# simdjson's development package cannot be installed beside its amd64 twin,
# nor can libc++'s (the arm64 android library) or the arm64 JRE (the Java
# road on arm64; through apt it would replace amd64 libraries): their arm64
# files are unpacked into a sysroot of their own instead, never into dpkg.
arm64_sysroot=${LUMORA_ARM64_SYSROOT:-/opt/lumora/arm64-sysroot}
arm64_unpacked=(libsimdjson-dev libsimdjson14
  libc++-14-dev libc++1-14 libc++abi-14-dev libc++abi1-14 libunwind-14 libunwind-14-dev
  openjdk-17-jre-headless)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  echo "install-deps: adding the arm64 architecture"
  "${sudo_cmd[@]}" dpkg --add-architecture arm64
  updated=0
fi

missing=()
for p in "${packages[@]}" "${arm64_packages[@]}"; do
  installed "$p" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  updated=1
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The sysroot records what was unpacked into it; a list that grew unpacks again.
arm64_stamp="$arm64_sysroot/.unpacked"
if [ "$(cat "$arm64_stamp" 2>/dev/null)" != "${arm64_unpacked[*]}" ]; then
  echo "install-deps: unpacking arm64 ${arm64_unpacked[*]} into $arm64_sysroot"
  [ "${updated:-}" = 1 ] || "${sudo_cmd[@]}" apt-get update -qq
  download=$(mktemp -d)
  chmod 755 "$download"  # apt fetches as its own user
  (cd "$download" && apt-get download -qq "${arm64_unpacked[@]/%/:arm64}")
  "${sudo_cmd[@]}" mkdir -p "$arm64_sysroot"
  for deb in "$download"/*.deb; do "${sudo_cmd[@]}" dpkg-deb -x "$deb" "$arm64_sysroot"; done
  rm -rf "$download"
  echo "${arm64_unpacked[*]}" | "${sudo_cmd[@]}" tee "$arm64_stamp" >/dev/null
fi
echo "install-deps: all packages present"
