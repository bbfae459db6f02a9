quarn_fuzz(netconnection SOURCES ${CMAKE_CURRENT_LIST_DIR}/netconnection.cpp MODULES quarn_io
  CORPUS ${PROJECT_SOURCE_DIR}/tests/data/fuzz/netconnection)
