# Warnings for the project's own code (not for third-party sources). Every
# target built from our sources calls this: libraries through
# lumora_library(), tests, benchmarks, fuzz targets and the player directly.
function(lumora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
endfunction()
