quarn_bench(logic SOURCES ${CMAKE_CURRENT_LIST_DIR}/logic.cpp MODULES quarn_logic quarn_startup)
