quarn_fuzz(binaryloadtoken
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/binaryloadtoken.cpp
  MODULES quarn_serialize
  CORPUS ${PROJECT_SOURCE_DIR}/tests/data/fuzz/binaryloadtoken)
