quarn_bench(corespine SOURCES ${CMAKE_CURRENT_LIST_DIR}/corespine.cpp MODULES quarn_core)
