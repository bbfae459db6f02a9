# The cutscene director's benchmarks: every bench/director/<name>.cpp is a
# program of its own, director_<name>_bench.
file(GLOB QUARN_DIRECTOR_BENCHES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/director/*.cpp)
foreach(source IN LISTS QUARN_DIRECTOR_BENCHES)
  get_filename_component(part ${source} NAME_WE)
  quarn_bench(director_${part}_bench SOURCES ${source} MODULES pebblewick_scenario)
endforeach()
