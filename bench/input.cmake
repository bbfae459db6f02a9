quarn_bench(input SOURCES ${CMAKE_CURRENT_LIST_DIR}/input.cpp MODULES quarn_input quarn_startup)
