quarn_fuzz(cgfrontend SOURCES ${CMAKE_CURRENT_LIST_DIR}/cgfrontend.cpp MODULES quarn_cg
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/cgfrontend)
