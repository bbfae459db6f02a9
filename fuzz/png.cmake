quarn_fuzz(png SOURCES ${CMAKE_CURRENT_LIST_DIR}/png.cpp MODULES quarn_import quarn_startup
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/png)
