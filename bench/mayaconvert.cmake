quarn_bench(mayaconvert_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/mayaconvert.cpp
  MODULES quarn_maya)
target_include_directories(mayaconvert_bench PRIVATE ${PROJECT_SOURCE_DIR})
# The anchor reads the same geometry as OBJ; it is installed with the tests'
# packages.
find_package(tinyobjloader REQUIRED)
target_link_libraries(mayaconvert_bench PRIVATE tinyobjloader::tinyobjloader)
