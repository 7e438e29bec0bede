# Prefer Debian's OpenJDK 17 even where other JDKs are installed, unless
# JAVA_HOME names one. Used by the build and by the installed package.
if(NOT DEFINED ENV{JAVA_HOME})
  file(GLOB _lumora_jdk17 LIST_DIRECTORIES true /usr/lib/jvm/java-17-openjdk-*)
  if(_lumora_jdk17)
    list(GET _lumora_jdk17 0 _lumora_jdk17)
    set(ENV{JAVA_HOME} ${_lumora_jdk17})
  endif()
  unset(_lumora_jdk17)
endif()
