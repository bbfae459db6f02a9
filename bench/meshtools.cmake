# Heavy anchors: third-party libraries the engine does not use, measured
# beside it only on request; ./test.sh leaves this off.
option(QUARN_BENCH_HEAVY_ANCHORS "Build benchmark anchors that need third-party libraries" OFF)
quarn_bench(meshtools_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/meshtools.cpp
  MODULES quarn_visuals quarn_fx)
target_include_directories(meshtools_bench PRIVATE ${PROJECT_SOURCE_DIR})
if(QUARN_BENCH_HEAVY_ANCHORS)
  find_package(meshoptimizer REQUIRED)
  target_link_libraries(meshtools_bench PRIVATE meshoptimizer::meshoptimizer)
  target_compile_definitions(meshtools_bench PRIVATE QUARN_BENCH_MESHOPTIMIZER=1)
endif()
