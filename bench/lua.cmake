quarn_bench(lua SOURCES ${CMAKE_CURRENT_LIST_DIR}/lua.cpp MODULES quarn_lua quarn_startup)
