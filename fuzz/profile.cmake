quarn_fuzz(profile
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/profile.cpp
  MODULES pebblewick_model quarn_startup
  CORPUS ${PROJECT_SOURCE_DIR}/tests/data/fuzz/profile)
