quarn_fuzz(mayalevel SOURCES ${CMAKE_CURRENT_LIST_DIR}/mayalevel.cpp
  MODULES pebblewick_maya quarn_mayareflectors quarn_startup
  CORPUS ${PROJECT_SOURCE_DIR}/tests/data/fuzz/mayalevel)
