# The scene records (header-only): BaseInfoData, BaseInfoSerialize.
add_library(lumora_scene_records INTERFACE)
target_include_directories(lumora_scene_records INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(lumora_scene_records INTERFACE lumora_toolkit)
