# The player's animation controller on the world's test stage, whose headers
# bring GoogleTest along.
find_package(GTest REQUIRED)
quarn_bench(pellixanim_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/pellixanim.cpp
  MODULES pebblewick_model quarn_bullet quarn_cal3d LIBS Quarn::cal3d GTest::gtest)
if(TARGET pellixanim_bench)
  quarn_cal3d_without_vptr_check(pellixanim_bench)
endif()
