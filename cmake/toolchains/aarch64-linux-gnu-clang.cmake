# Cross-build for 64-bit ARM with clang and LLVM's libc++, the compiler and
# C++ runtime of Android's NDK: the arm64-v8a liblumora.so of the android
# configuration, built and run on this machine (glibc in place of bionic,
# whose API the library's symbol check holds it to). The C library and the
# crt files are those of Debian's g++-aarch64-linux-gnu; libc++, libc++abi,
# libunwind and simdjson for arm64 come from the unpacked sysroot
# (LUMORA_ARM64_SYSROOT, scripts/install-deps.sh), PCRE2 and liblog from
# Debian's multiarch. Binaries run under qemu-user (the emulator below).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET aarch64-linux-gnu)
set(CMAKE_CXX_COMPILER_TARGET aarch64-linux-gnu)

if(DEFINED ENV{LUMORA_ARM64_SYSROOT})
  set(lumora_arm64_sysroot_default "$ENV{LUMORA_ARM64_SYSROOT}")
else()
  set(lumora_arm64_sysroot_default "/opt/lumora/arm64-sysroot")
endif()
set(LUMORA_ARM64_SYSROOT "${lumora_arm64_sysroot_default}" CACHE PATH
    "Extracted arm64 packages that are not multiarch-installable")
set(LUMORA_LIBCXX_LIBRARY_DIR ${LUMORA_ARM64_SYSROOT}/usr/lib/llvm-14/lib CACHE PATH
    "The arm64 libc++, libc++abi and libunwind")

set(CMAKE_CXX_FLAGS_INIT "-stdlib=libc++")
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT
      "-stdlib=libc++ -L${LUMORA_LIBCXX_LIBRARY_DIR} -Wl,-rpath-link,${LUMORA_LIBCXX_LIBRARY_DIR}")
endforeach()

set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu / ${LUMORA_ARM64_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# The cross toolchain's C library, like its loader (see aarch64-linux-gnu.cmake),
# then the unpacked libraries.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu
    -E LD_LIBRARY_PATH=/usr/aarch64-linux-gnu/lib:${LUMORA_LIBCXX_LIBRARY_DIR}:${LUMORA_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu:/usr/lib/aarch64-linux-gnu/android)
# The arm64 Java VM (Debian's JRE, unpacked) that runs the Java-first road
# under the emulator: the java launcher, and libjvm for a program that
# creates the VM itself.
set(LUMORA_ARM64_JAVA_HOME ${LUMORA_ARM64_SYSROOT}/usr/lib/jvm/java-17-openjdk-arm64)
set(LUMORA_TARGET_JAVA ${LUMORA_ARM64_JAVA_HOME}/bin/java CACHE FILEPATH
    "The java launcher of the target, run under the emulator")
