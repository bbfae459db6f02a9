quarn_fuzz(messagehub SOURCES ${CMAKE_CURRENT_LIST_DIR}/messagehub.cpp MODULES quarn_logic quarn_logicreflectors quarn_mathreflectors
  CORPUS ${PROJECT_SOURCE_DIR}/tests/data/fuzz/messagehub)
