quarn_bench(fragment_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/fragment.cpp
  MODULES pebblewick_model)
target_include_directories(fragment_bench PRIVATE ${PROJECT_SOURCE_DIR})
