# Prefer Debian's OpenJDK 17 even where other JDKs are installed, unless
# JAVA_HOME (a CMake variable or the environment) names one. Sets the CMake
# variable JAVA_HOME in the current scope only, which FindJava and FindJNI
# read; the environment is left as it is. Used by the build and by the
# installed package, which unsets it again after its own find_dependency.
if(NOT DEFINED JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME})
  file(GLOB _lumora_jdk17 LIST_DIRECTORIES true /usr/lib/jvm/java-17-openjdk-*)
  if(_lumora_jdk17)
    list(GET _lumora_jdk17 0 _lumora_jdk17)
    set(JAVA_HOME ${_lumora_jdk17})
    set(LUMORA_SET_JAVA_HOME TRUE)
  endif()
  unset(_lumora_jdk17)
endif()
