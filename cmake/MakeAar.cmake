# Assembles the AAR from its parts (cmake -P, run by the build):
#   -DAAR=<output> -DSTAGE=<empty folder to fill> -DMANIFEST=... -DCLASSES=<jar>
#   -DRULES=<consumer rules> -DSTRIP=<llvm-strip>
#   -DABIS=<abi>=<liblumora.so>|<libsimdjson.so>;...
# Libraries are stripped of what a device does not use (as the Android
# Gradle plugin strips them when it packages an APK).
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})
file(COPY_FILE ${MANIFEST} ${STAGE}/AndroidManifest.xml)
file(COPY_FILE ${CLASSES} ${STAGE}/classes.jar)
file(COPY_FILE ${RULES} ${STAGE}/proguard.txt)
file(WRITE ${STAGE}/R.txt "")
set(entries AndroidManifest.xml classes.jar proguard.txt R.txt)
foreach(abi_files IN LISTS ABIS)
  string(REPLACE "=" ";" abi_files ${abi_files})
  list(GET abi_files 0 abi)
  list(GET abi_files 1 files)
  string(REPLACE "|" ";" files ${files})
  file(MAKE_DIRECTORY ${STAGE}/jni/${abi})
  foreach(library IN LISTS files)
    get_filename_component(name ${library} NAME)
    execute_process(COMMAND ${STRIP} --strip-unneeded -o ${STAGE}/jni/${abi}/${name} ${library}
      COMMAND_ERROR_IS_FATAL ANY)
    list(APPEND entries jni/${abi}/${name})
  endforeach()
endforeach()
file(REMOVE ${AAR})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${AAR} --format=zip ${entries}
  WORKING_DIRECTORY ${STAGE} COMMAND_ERROR_IS_FATAL ANY)
