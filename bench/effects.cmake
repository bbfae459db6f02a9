quarn_bench(effects_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/effects.cpp
  MODULES pebblewick_fx pebblewick_resourcemanager quarn_startup)
target_include_directories(effects_bench PRIVATE ${PROJECT_SOURCE_DIR})
