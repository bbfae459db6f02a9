quarn_fuzz(tga SOURCES ${CMAKE_CURRENT_LIST_DIR}/tga.cpp MODULES quarn_graphics quarn_startup
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/tga)
