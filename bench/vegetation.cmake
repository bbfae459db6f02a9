quarn_bench(vegetation_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/vegetation.cpp
  MODULES quarn_visuals quarn_fx quarn_navigation pebblewick_model)
target_include_directories(vegetation_bench PRIVATE ${PROJECT_SOURCE_DIR})
if(QUARN_BENCH_HEAVY_ANCHORS)
  find_path(NANOFLANN_INCLUDE_DIR nanoflann.hpp REQUIRED)
  target_include_directories(vegetation_bench PRIVATE ${NANOFLANN_INCLUDE_DIR})
  target_compile_definitions(vegetation_bench PRIVATE QUARN_BENCH_NANOFLANN=1)
endif()
