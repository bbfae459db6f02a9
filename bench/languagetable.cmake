quarn_bench(languagetable_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/languagetable.cpp MODULES pebblewick_localization)
