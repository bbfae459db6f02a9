quarn_fuzz(xmlloadtoken
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/xmlloadtoken.cpp
  MODULES quarn_serialize
  CORPUS ${PROJECT_SOURCE_DIR}/tests/data/fuzz/xmlloadtoken)
