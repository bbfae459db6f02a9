quarn_fuzz(wnft SOURCES ${CMAKE_CURRENT_LIST_DIR}/wnft.cpp MODULES quarn_import quarn_startup
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/wnft)
