quarn_fuzz(dds SOURCES ${CMAKE_CURRENT_LIST_DIR}/dds.cpp MODULES quarn_dds quarn_startup
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/dds)
