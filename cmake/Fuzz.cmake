# Fuzzing build. With LUMBRIX_FUZZ every library of the project is compiled
# with libFuzzer's coverage instrumentation, so a fuzz target sees the code it
# drives and not only its own file; the targets themselves link libFuzzer
# (fuzz/CMakeLists.txt). Included before the subdirectories so that the
# options reach every target.
option(LUMBRIX_FUZZ "Build the fuzz targets with libFuzzer (clang)" OFF)

if(LUMBRIX_FUZZ)
  if(NOT CMAKE_C_COMPILER_ID MATCHES "Clang" OR NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "LUMBRIX_FUZZ needs clang for C and C++: "
                        "-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
  # Links the coverage callbacks into every other program of the tree too
  # (tests, tools), so the whole tree still builds.
  add_link_options(-fsanitize=fuzzer-no-link)
endif()
