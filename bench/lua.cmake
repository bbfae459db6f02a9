quarn_bench(lua_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/lua.cpp MODULES quarn_lua quarn_startup)
