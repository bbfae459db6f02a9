quarn_fuzz(xmldocument
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/xmldocument.cpp
  MODULES quarn_tinyxml
  CORPUS ${PROJECT_SOURCE_DIR}/tests/data/fuzz/xmldocument)
