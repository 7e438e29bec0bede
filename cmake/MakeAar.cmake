# Assembles an AAR from its parts (cmake -P, run by the build):
#   -DAAR=<output> -DSTAGE=<empty folder to fill> -DMANIFEST=... -DCLASSES=<jar>
#   -DRULES=<consumer rules> -DSTRIP=<llvm-strip>
#   -DABIS=<abi>=<liblumora.so>|...    one library per ABI
#   -DAPI=<minimum API> -DNDK=<NDK major version> -DVERSION=<x.y.z>
#   -DHEADERS=<file listing the public headers, one path from an include root a line>
#   -DHEADER_ROOTS=<root>|<root>...     where those paths are found, in order
# Besides the app's parts (the manifest, classes.jar, the consumer rules and
# jni/<abi>/liblumora.so, which the APK packages) it carries a prefab package
# for the game's native build: prefab/prefab.json, and the module lumora with
# its headers and, per ABI, abi.json and the library to link
# (find_package(lumora REQUIRED CONFIG), target lumora::lumora).
# Libraries are stripped of what a device does not use (as the Android Gradle
# plugin strips them when it packages an APK).
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})
file(COPY_FILE ${MANIFEST} ${STAGE}/AndroidManifest.xml)
file(COPY_FILE ${CLASSES} ${STAGE}/classes.jar)
file(COPY_FILE ${RULES} ${STAGE}/proguard.txt)
file(WRITE ${STAGE}/R.txt "")
set(entries AndroidManifest.xml classes.jar proguard.txt R.txt prefab)

set(module ${STAGE}/prefab/modules/lumora)
file(WRITE ${STAGE}/prefab/prefab.json
  "{\n  \"schema_version\": 2,\n  \"name\": \"lumora\",\n  \"version\": \"${VERSION}\",\n  \"dependencies\": []\n}\n")
file(WRITE ${module}/module.json "{\n  \"export_libraries\": [],\n  \"library_name\": \"liblumora\"\n}\n")

string(REPLACE "|" ";" roots "${HEADER_ROOTS}")
file(STRINGS ${HEADERS} headers)
foreach(header IN LISTS headers)
  set(found "")
  foreach(root IN LISTS roots)
    if(NOT found AND EXISTS ${root}/${header})
      set(found ${root}/${header})
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "MakeAar: the public header ${header} is in none of ${roots}")
  endif()
  get_filename_component(folder ${module}/include/${header} DIRECTORY)
  file(COPY ${found} DESTINATION ${folder})
endforeach()

string(REPLACE "|" ";" abis "${ABIS}")
foreach(abi_library IN LISTS abis)
  string(REPLACE "=" ";" abi_library ${abi_library})
  list(GET abi_library 0 abi)
  list(GET abi_library 1 library)
  file(MAKE_DIRECTORY ${STAGE}/jni/${abi})
  execute_process(COMMAND ${STRIP} --strip-unneeded -o ${STAGE}/jni/${abi}/liblumora.so ${library}
    COMMAND_ERROR_IS_FATAL ANY)
  list(APPEND entries jni/${abi}/liblumora.so)
  set(prebuilt ${module}/libs/android.${abi})
  file(MAKE_DIRECTORY ${prebuilt})
  file(COPY_FILE ${STAGE}/jni/${abi}/liblumora.so ${prebuilt}/liblumora.so)
  file(WRITE ${prebuilt}/abi.json
    "{\n  \"abi\": \"${abi}\",\n  \"api\": ${API},\n  \"ndk\": ${NDK},\n  \"stl\": \"c++_shared\",\n  \"static\": false\n}\n")
endforeach()
file(REMOVE ${AAR})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${AAR} --format=zip ${entries}
  WORKING_DIRECTORY ${STAGE} COMMAND_ERROR_IS_FATAL ANY)
