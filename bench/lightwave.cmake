quarn_bench(lightwave_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/lightwave.cpp MODULES quarn_import)
target_include_directories(lightwave_bench PRIVATE ${PROJECT_SOURCE_DIR})
# The anchor reads the same object with assimp's LightWave reader.
if(QUARN_BENCH_HEAVY_ANCHORS)
  find_package(assimp REQUIRED)
  target_link_libraries(lightwave_bench PRIVATE assimp::assimp)
  target_compile_definitions(lightwave_bench PRIVATE QUARN_BENCH_ASSIMP=1)
endif()
