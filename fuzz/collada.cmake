quarn_fuzz(collada SOURCES ${CMAKE_CURRENT_LIST_DIR}/collada.cpp MODULES quarn_import quarn_tinyxml quarn_startup
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/collada)
