quarn_fuzz(levelcache SOURCES ${CMAKE_CURRENT_LIST_DIR}/levelcache.cpp MODULES pebblewick_level quarn_startup
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/levelcache)
