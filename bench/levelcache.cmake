# The level cache's row of the level benchmarks: reading a cache of 5,000
# entities. Each row of bench/level/ is a program of its own.
quarn_bench(level_cache SOURCES ${CMAKE_CURRENT_LIST_DIR}/level/cache.cpp MODULES pebblewick_level quarn_startup)
