# The antagonist: one program of the sources under bench/antagonist/, each
# registering its own benchmarks (the program's main comes from the
# benchmark library). The tests' stage and generated characters bring
# GoogleTest along.
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
file(GLOB QUARN_ANTAGONIST_BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/antagonist/*.cpp)
quarn_bench(antagonist_bench SOURCES ${QUARN_ANTAGONIST_BENCH_SOURCES}
  MODULES pebblewick_model quarn_bullet quarn_cal3d LIBS Quarn::cal3d GTest::gtest benchmark::benchmark_main)
if(TARGET antagonist_bench)
  quarn_cal3d_without_vptr_check(antagonist_bench)
endif()
