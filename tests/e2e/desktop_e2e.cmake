# The desktop program under a real X server (Xvfb), with a screenshot of its
# shaped window and a recording stand-in for the desktop's file handler.
if(TARGET brenok)
  find_program(XVFB_PROGRAM Xvfb)
  find_program(XSETROOT_PROGRAM xsetroot)
  find_program(XDOTOOL_PROGRAM xdotool)
  find_program(XPROP_PROGRAM xprop)
  if(NOT XVFB_PROGRAM OR NOT XSETROOT_PROGRAM OR NOT XDOTOOL_PROGRAM OR NOT XPROP_PROGRAM)
    message(STATUS "Xvfb, xsetroot, xdotool or xprop missing: no desktop end-to-end test")
  else()
    find_package(Qt6 REQUIRED COMPONENTS Gui)
    add_executable(window_screenshot_check ${CMAKE_CURRENT_LIST_DIR}/window_screenshot_check.cpp)
    target_link_libraries(window_screenshot_check PRIVATE brenok_core Qt6::Gui)
    find_package(Qt6 REQUIRED COMPONENTS Widgets)
    add_executable(drag_source ${CMAKE_CURRENT_LIST_DIR}/drag_source.cpp)
    target_link_libraries(drag_source PRIVATE Qt6::Widgets)
    add_test(NAME desktop_end_to_end
      COMMAND ${CMAKE_CURRENT_LIST_DIR}/desktop_end_to_end.sh
        $<TARGET_FILE:brenok> $<TARGET_FILE:window_screenshot_check> $<TARGET_FILE:drag_source>
        ${CMAKE_CURRENT_LIST_DIR}/data ${CMAKE_CURRENT_BINARY_DIR}/desktop_run)
    set_tests_properties(desktop_end_to_end PROPERTIES LABELS e2e TIMEOUT 120)
  endif()
endif()

# No display at all, or one that cannot be reached: a message, status 1.
if(TARGET brenok)
  add_test(NAME desktop_without_display
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/desktop_without_display.sh $<TARGET_FILE:brenok>
      ${CMAKE_CURRENT_BINARY_DIR}/no_display_run)
  set_tests_properties(desktop_without_display PROPERTIES LABELS e2e TIMEOUT 60)
endif()

# What `cmake --install` lays out, when both programs are built.
if(TARGET brenok AND TARGET brenok-report)
  add_test(NAME install_layout
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/install_layout.sh ${CMAKE_BINARY_DIR}
      ${CMAKE_CURRENT_BINARY_DIR}/install_prefix)
  set_tests_properties(install_layout PROPERTIES LABELS e2e TIMEOUT 120)
endif()

# The Debian package that `cpack -G DEB` makes from this build.
find_program(DPKG_DEB_PROGRAM dpkg-deb)
if(TARGET brenok AND TARGET brenok-report AND DPKG_DEB_PROGRAM)
  add_test(NAME debian_package
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/debian_package.sh ${CMAKE_BINARY_DIR}
      ${CMAKE_CURRENT_BINARY_DIR}/debian_package ${CMAKE_SOURCE_DIR}/examples/inventory.c)
  set_tests_properties(debian_package PROPERTIES LABELS e2e TIMEOUT 180)
endif()
