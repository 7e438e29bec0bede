# Applies LUMORA_SANITIZE to every target defined after this point.
if(LUMORA_SANITIZE)
  add_compile_options(-fsanitize=${LUMORA_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=${LUMORA_SANITIZE})
endif()

# Helper for subsystem folders: adds every subdirectory that exists, so a
# folder joins the build by having a CMakeLists.txt of its own.
function(lumora_add_existing_subdirs)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# Warnings for the project's own code (not for third-party sources).
function(lumora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
endfunction()
