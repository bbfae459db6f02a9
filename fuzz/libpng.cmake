quarn_fuzz(libpng SOURCES ${CMAKE_CURRENT_LIST_DIR}/libpng.cpp MODULES quarn_libpng quarn_startup
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/libpng)
