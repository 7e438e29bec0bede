# The test scenes: the ads test panel (AdsMain), the config check (NullTest)
# and the small game on the ads manager (GameDemo). The panel and the game
# draw with the GUI layer; without it only the config check is built. They
# report through the Android analytics SDK, so the ios configuration has none.
if(NOT TARGET lumora_analytics)
  return()
endif()
set(lumora_scenes_sources null_test.cpp)
if(TARGET plexa_gui)
  list(APPEND lumora_scenes_sources ads_main.cpp game_demo.cpp)
endif()
add_library(lumora_scenes STATIC ${lumora_scenes_sources})
target_include_directories(lumora_scenes PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(lumora_scenes PUBLIC
  lumora_scene_records lumora_toolkit lumora_ads_api lumora_analytics lumora_analytics_hooks
  lumora_sdk_tools lumora_services)
if(TARGET plexa_gui)
  target_link_libraries(lumora_scenes PUBLIC lumora_services_gui)
endif()
lumora_warnings(lumora_scenes)
