quarn_fuzz(navmesh SOURCES ${CMAKE_CURRENT_LIST_DIR}/navmesh.cpp MODULES quarn_navigation
  CORPUS ${PROJECT_SOURCE_DIR}/tests/data/fuzz/navmesh)
