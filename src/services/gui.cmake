# LogComponent's GUI pass. It is compiled into lumora_services itself, so that
# every program that attaches the console links, with or without a GUI host;
# without the GUI layer (LUMORA_BUILD_GUI off) the pass draws nothing.
# lumora_services_gui names the services together with the GUI layer for the
# programs that draw (the scenes and the desktop player).
target_sources(lumora_services PRIVATE ${CMAKE_CURRENT_LIST_DIR}/log_component_gui.cpp)
if(TARGET plexa_gui)
  target_compile_definitions(lumora_services PRIVATE LUMORA_SERVICES_HAVE_GUI=1)
  target_link_libraries(lumora_services PUBLIC plexa_gui)
  add_library(lumora_services_gui INTERFACE)
  target_link_libraries(lumora_services_gui INTERFACE lumora_services plexa_gui)
else()
  target_compile_definitions(lumora_services PRIVATE LUMORA_SERVICES_HAVE_GUI=0)
endif()
