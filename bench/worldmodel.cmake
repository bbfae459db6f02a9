quarn_bench(worldmodel_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/worldmodel.cpp
  MODULES pebblewick_model)
