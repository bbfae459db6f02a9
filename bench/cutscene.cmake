quarn_bench(cutscene_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/cutscene.cpp
  MODULES pebblewick_scenario quarn_lua quarn_pebblewickreflectors quarn_startup)
