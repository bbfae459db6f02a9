quarn_fuzz(lws SOURCES ${CMAKE_CURRENT_LIST_DIR}/lws.cpp MODULES quarn_import quarn_startup
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/lws)
