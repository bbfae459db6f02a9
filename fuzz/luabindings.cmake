quarn_fuzz(luabindings SOURCES ${CMAKE_CURRENT_LIST_DIR}/luabindings.cpp MODULES quarn_lua quarn_startup
  CORPUS ${PROJECT_SOURCE_DIR}/tests/data/fuzz/luabindings)
