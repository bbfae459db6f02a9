# The creatures walk the tests' stage with generated characters, whose
# headers bring GoogleTest along.
find_package(GTest REQUIRED)
quarn_bench(creatures_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/creatures.cpp
  MODULES pebblewick_model quarn_bullet quarn_cal3d quarn_navigation LIBS Quarn::cal3d GTest::gtest)
if(TARGET creatures_bench)
  quarn_cal3d_without_vptr_check(creatures_bench)
endif()
