# The director's registration is the bench's own, so that the program needs
# no more of the game than the director.
quarn_bench(cutscene_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/cutscene.cpp
  MODULES pebblewick_scenario quarn_lua quarn_startup)
