quarn_bench(profile_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/profile.cpp MODULES pebblewick_game quarn_startup)
