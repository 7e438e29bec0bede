# Cross-build for 64-bit ARM Linux with clang and LLVM's libc++, the compiler
# and C++ runtime of Android's NDK: the Android road on the desktop for
# arm64-v8a (the android configuration built for Linux, glibc in place of
# bionic), run under qemu-user. Not an Android artifact: a device build uses
# the NDK (cmake/toolchains/android-ndk.cmake). Everything else is the
# g++ cross-build's (aarch64-linux-gnu.cmake): its C library and crt files,
# the multiarch and unpacked libraries, the emulator. libc++, libc++abi and
# libunwind for arm64 come from the unpacked sysroot (LUMORA_ARM64_SYSROOT,
# scripts/install-deps.sh), liblog from Debian's multiarch.
include(${CMAKE_CURRENT_LIST_DIR}/aarch64-linux-gnu.cmake)

set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET aarch64-linux-gnu)
set(CMAKE_CXX_COMPILER_TARGET aarch64-linux-gnu)

set(LUMORA_LIBCXX_LIBRARY_DIR ${LUMORA_ARM64_SYSROOT}/usr/lib/llvm-14/lib CACHE PATH
    "The arm64 libc++, libc++abi and libunwind")
set(CMAKE_CXX_FLAGS_INIT "-stdlib=libc++")
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT
      "-stdlib=libc++ -L${LUMORA_LIBCXX_LIBRARY_DIR} -Wl,-rpath-link,${LUMORA_LIBCXX_LIBRARY_DIR}")
endforeach()

# The g++ build's emulator, with libc++ and Debian's arm64 liblog on the path.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu
    -E LD_LIBRARY_PATH=/usr/aarch64-linux-gnu/lib:${LUMORA_LIBCXX_LIBRARY_DIR}:${LUMORA_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu:/usr/lib/aarch64-linux-gnu/android)
# The arm64 Java VM (Debian's JRE, unpacked) that runs the Java-first road
# under the emulator.
set(LUMORA_ARM64_JAVA_HOME ${LUMORA_ARM64_SYSROOT}/usr/lib/jvm/java-17-openjdk-arm64)
set(LUMORA_TARGET_JAVA ${LUMORA_ARM64_JAVA_HOME}/bin/java CACHE FILEPATH
    "The java launcher of the target, run under the emulator")
