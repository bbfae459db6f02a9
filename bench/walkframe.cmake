# The walking frame's parts on the world's test stage, whose headers bring
# GoogleTest along.
find_package(GTest REQUIRED)
quarn_bench(walkframe_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/walkframe.cpp
  MODULES pebblewick_model quarn_bullet quarn_cal3d LIBS Quarn::cal3d GTest::gtest)
if(TARGET walkframe_bench)
  quarn_cal3d_without_vptr_check(walkframe_bench)
endif()
