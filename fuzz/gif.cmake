quarn_fuzz(gif SOURCES ${CMAKE_CURRENT_LIST_DIR}/gif.cpp MODULES quarn_import quarn_startup
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/gif)
