# The level benchmarks: every source in bench/level/ adds its own rows to one
# program, so each can be written on its own.
file(GLOB QUARN_LEVEL_BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/level/*.cpp)
quarn_bench(level SOURCES ${QUARN_LEVEL_BENCH_SOURCES} MODULES pebblewick_level quarn_startup
  LIBS benchmark::benchmark_main)
