quarn_bench(profiler_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/profiler.cpp MODULES quarn_framework)
