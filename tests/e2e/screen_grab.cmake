# A screenshot tool for the Windows desktop program's end-to-end test, which
# runs the Windows build under Wine on an X server and takes its X tools
# (this one, window_screenshot_check, drag_source) from the Linux build.
find_package(Qt6 QUIET COMPONENTS Gui)
if(Qt6Gui_FOUND)
  add_executable(screen_grab ${CMAKE_CURRENT_LIST_DIR}/screen_grab.cpp)
  target_link_libraries(screen_grab PRIVATE Qt6::Gui)
endif()
