quarn_bench(binaryscenes_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/binaryscenes.cpp
  MODULES quarn_import quarn_lib3ds quarn_startup LIBS Quarn::lib3ds)
target_include_directories(binaryscenes_bench PRIVATE ${PROJECT_SOURCE_DIR})
if(QUARN_BENCH_HEAVY_ANCHORS)
  find_package(assimp REQUIRED)
  target_link_libraries(binaryscenes_bench PRIVATE assimp::assimp)
  target_compile_definitions(binaryscenes_bench PRIVATE QUARN_BENCH_ASSIMP=1)
endif()
