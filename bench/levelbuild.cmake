# Level building: every source in bench/levelbuild/ adds its own rows to one
# program, so each can be written on its own; main.cpp prints the ratios.
file(GLOB QUARN_LEVELBUILD_BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/levelbuild/*.cpp)
quarn_bench(levelbuild SOURCES ${QUARN_LEVELBUILD_BENCH_SOURCES} MODULES pebblewick_maya quarn_startup)
