quarn_bench(cg_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/cg.cpp MODULES quarn_cg)
