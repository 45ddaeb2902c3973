# lumbrix_add_library(NAME SOURCES ... [PUBLIC ...] [PRIVATE ...]): one static
# library of ours. It requires C++20 of whoever links it, so a project that
# takes ours in with add_subdirectory builds with the standard our headers
# are written in, and it gets the project's warnings.
function(lumbrix_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_compile_features(${name} PUBLIC cxx_std_20)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  lumbrix_target_warnings(${name})
endfunction()
