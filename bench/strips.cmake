quarn_bench(strips_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/strips.cpp
  MODULES quarn_lib3ds)
target_include_directories(strips_bench PRIVATE ${PROJECT_SOURCE_DIR})
# The anchor is small and installed with the tests' packages.
find_package(meshoptimizer REQUIRED)
target_link_libraries(strips_bench PRIVATE meshoptimizer::meshoptimizer)
