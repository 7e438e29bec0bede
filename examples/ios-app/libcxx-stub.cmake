# cmake -DNM=<llvm-nm> -DARCH=<arch> -DOUTPUT=<file.tbd> -DLIBRARIES=<lib;...> -P libcxx-stub.cmake
#
# Writes a .tbd stub of /usr/lib/libc++.1.dylib for ARCH on macOS: the
# dynamic exports of LIBRARIES (Debian's libc++ 14 and libc++abi, built with
# the same std::__1 ABI as Apple's), each with Mach-O's leading underscore.
# The SDK headers' package carries libSystem's stubs but none of libc++.
set(symbols "")
foreach(library IN LISTS LIBRARIES)
  execute_process(COMMAND ${NM} -D --defined-only --format=just-symbols ${library}
    OUTPUT_VARIABLE found RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${NM} could not read ${library}")
  endif()
  string(REGEX REPLACE "@[^\n]*" "" found "${found}")
  string(REGEX REPLACE "([^\n]+)" "'_\\1'" found "${found}")
  string(STRIP "${found}" found)
  string(REPLACE "\n" ", " found "${found}")
  list(APPEND symbols "${found}")
endforeach()
list(JOIN symbols ", " symbols)
file(WRITE ${OUTPUT} "--- !tapi-tbd
tbd-version: 4
targets: [ ${ARCH}-macos ]
install-name: '/usr/lib/libc++.1.dylib'
exports:
  - targets: [ ${ARCH}-macos ]
    symbols: [ ${symbols} ]
...
")
