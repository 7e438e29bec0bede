# The attribution and session hooks: AppsFlyerBehaviour and TalkingDataBehaviour.
add_library(lumora_analytics_hooks STATIC
  app_flyer_behaviour.cpp
  talking_data_behaviour.cpp)
target_include_directories(lumora_analytics_hooks PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(lumora_analytics_hooks PUBLIC plexa_engine plexa_clients lumora_services)
lumora_warnings(lumora_analytics_hooks)
