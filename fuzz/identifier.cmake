quarn_fuzz(identifier SOURCES ${CMAKE_CURRENT_LIST_DIR}/identifier.cpp MODULES quarn_core
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/identifier)
