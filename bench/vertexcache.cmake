quarn_bench(vertexcache_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/vertexcache.cpp
  MODULES quarn_mesh)
target_include_directories(vertexcache_bench PRIVATE ${PROJECT_SOURCE_DIR})
# The anchor is small and installed with the tests' packages.
find_package(meshoptimizer REQUIRED)
target_link_libraries(vertexcache_bench PRIVATE meshoptimizer::meshoptimizer)
