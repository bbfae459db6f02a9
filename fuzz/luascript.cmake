quarn_fuzz(luascript SOURCES ${CMAKE_CURRENT_LIST_DIR}/luascript.cpp MODULES quarn_lua quarn_startup
  CORPUS ${PROJECT_SOURCE_DIR}/tests/data/fuzz/luascript)
