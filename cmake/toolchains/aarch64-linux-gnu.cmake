# Cross-build for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu.
# Libraries come from Debian's arm64 packages (multiarch, in
# /usr/lib/aarch64-linux-gnu) and, for a package that cannot be installed
# beside its amd64 twin, from an extracted sysroot (LUMORA_ARM64_SYSROOT).
# The binaries run under qemu-user (the emulator below, which ctest uses).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

set(LUMORA_ARM64_SYSROOT "/opt/lumora/arm64-sysroot" CACHE PATH
    "Extracted arm64 packages that are not multiarch-installable")
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu / ${LUMORA_ARM64_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config must describe arm64 libraries, not the build machine's.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# The C library must be the cross toolchain's, like its loader: the loader
# would otherwise take the multiarch libc6:arm64 (another build of glibc),
# with which creating a thread hangs. The unpacked libraries come after.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu
    -E LD_LIBRARY_PATH=/usr/aarch64-linux-gnu/lib:${LUMORA_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu)
