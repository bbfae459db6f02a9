quarn_bench(cut_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/cut.cpp
  MODULES pebblewick_model quarn_bullet LIBS Quarn::bullet)
target_include_directories(cut_bench PRIVATE ${PROJECT_SOURCE_DIR})
