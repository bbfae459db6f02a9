# The actor world is the tests' stage and generated characters, whose
# headers bring GoogleTest along.
find_package(GTest REQUIRED)
quarn_bench(actors_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/actors.cpp
  MODULES pebblewick_model quarn_bullet quarn_cal3d LIBS Quarn::cal3d GTest::gtest)
if(TARGET actors_bench)
  quarn_cal3d_without_vptr_check(actors_bench)
endif()
