# The resources of a Windows program: its version information (the
# project's version, the product's name, a Japanese description and the
# copyright line), its manifest (common controls 6, DPI-aware, long paths)
# and, when one is given, its icon.
#
#   brenok_windows_resources(TARGET FILE_NAME DESCRIPTION [ICON_FILE])
#
# Needs the RC language enabled in the calling directory.
set(BRENOK_COPYRIGHT "Copyright (C) 2026 The brenok developers")

function(brenok_windows_resources target file_name description)
  set(BRENOK_RC_NAME ${target})
  set(BRENOK_RC_FILE_NAME ${file_name})
  set(BRENOK_RC_DESCRIPTION ${description})
  set(BRENOK_VERSION_COMMAS "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
  set(BRENOK_VERSION_QUAD "${PROJECT_VERSION}.0")
  set(BRENOK_RC_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
  set(depends ${BRENOK_RC_MANIFEST})
  if(ARGC GREATER 3)
    set(BRENOK_RC_ICON "1 ICON \"${ARGV3}\"")
    list(APPEND depends ${ARGV3})
  else()
    set(BRENOK_RC_ICON "")
  endif()
  configure_file(${CMAKE_SOURCE_DIR}/cmake/windows_program.manifest.in ${BRENOK_RC_MANIFEST} @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/windows_program.rc.in
                 ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc @ONLY)
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}.rc PROPERTIES
    OBJECT_DEPENDS "${depends}")
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
endfunction()
