quarn_bench(particles_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/particles.cpp
  MODULES quarn_physics quarn_visuals)
target_include_directories(particles_bench PRIVATE ${PROJECT_SOURCE_DIR})
