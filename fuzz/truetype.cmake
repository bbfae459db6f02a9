quarn_fuzz(truetype SOURCES ${CMAKE_CURRENT_LIST_DIR}/truetype.cpp MODULES quarn_truetype quarn_startup
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/truetype)
