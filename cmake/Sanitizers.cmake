# Applies LUMORA_SANITIZE to every target defined after this point.
if(LUMORA_SANITIZE)
  add_compile_options(-fsanitize=${LUMORA_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=${LUMORA_SANITIZE})
endif()
