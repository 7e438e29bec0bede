# Shrinks and obfuscates the example app with ProGuard, then runs it on the
# shrunk jar, as an app built with R8 would run on a device.
#   cmake -DPROGUARD=... -DCONFIG=<proguard config> -DJAVA=<java command, ;-list>
#         -DLIBRARY_PATH=... -DSHRUNK=<the jar the config writes> -DMAIN=<class>
#         -P shrink_and_run.cmake
execute_process(COMMAND ${PROGUARD} @${CONFIG} RESULT_VARIABLE shrunk OUTPUT_VARIABLE shrink_log
  ERROR_VARIABLE shrink_log)
if(NOT shrunk EQUAL 0)
  message(FATAL_ERROR "ProGuard failed:\n${shrink_log}")
endif()
execute_process(COMMAND ${JAVA} -Xcheck:jni -Djava.library.path=${LIBRARY_PATH} -cp ${SHRUNK} ${MAIN}
  RESULT_VARIABLE ran)
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "the shrunk app ended with ${ran}")
endif()
