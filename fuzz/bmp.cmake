quarn_fuzz(bmp SOURCES ${CMAKE_CURRENT_LIST_DIR}/bmp.cpp MODULES quarn_import quarn_startup
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/bmp)
