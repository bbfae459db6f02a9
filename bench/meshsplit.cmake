quarn_bench(meshsplit_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/meshsplit.cpp
  MODULES quarn_mesh)
target_include_directories(meshsplit_bench PRIVATE ${PROJECT_SOURCE_DIR})
# CGAL (libcgal-dev, header-only) compiles slowly, so its clip is measured
# only with the heavy anchors.
if(QUARN_BENCH_HEAVY_ANCHORS)
  find_package(CGAL REQUIRED)
  target_link_libraries(meshsplit_bench PRIVATE CGAL::CGAL)
  target_compile_definitions(meshsplit_bench PRIVATE QUARN_BENCH_CGAL=1)
endif()
