# One frame of the rope state on the world's test stage, whose headers bring
# GoogleTest along.
find_package(GTest REQUIRED)
quarn_bench(ropestate_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/ropestate.cpp
  MODULES pebblewick_model quarn_bullet quarn_cal3d LIBS Quarn::cal3d GTest::gtest)
if(TARGET ropestate_bench)
  quarn_cal3d_without_vptr_check(ropestate_bench)
endif()
