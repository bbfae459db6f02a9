quarn_fuzz(commandline SOURCES ${CMAKE_CURRENT_LIST_DIR}/commandline.cpp MODULES pebblewick_kernel quarn_startup
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/commandline)
