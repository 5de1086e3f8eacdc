# Source collection shared by the core and platform libraries.
#
# Every folder of the core holds name.h + name.cpp units; they are collected
# here so that adding a unit needs no edit of a build file. Files ending in
# _posix.cpp or _win32.cpp are operating-system twins: only the one for the
# target system is compiled.

if(WIN32)
  set(BRENOK_OS_SUFFIX win32)
  set(BRENOK_OTHER_OS_SUFFIX posix)
else()
  set(BRENOK_OS_SUFFIX posix)
  set(BRENOK_OTHER_OS_SUFFIX win32)
endif()

function(brenok_collect out dir)
  file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER found EXCLUDE REGEX "_${BRENOK_OTHER_OS_SUFFIX}\\.cpp$")
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(brenok_add_sources target dir)
  brenok_collect(found ${dir})
  if(found)
    target_sources(${target} PRIVATE ${found})
  endif()
endfunction()
