quarn_bench(menusoptions_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/menusoptions.cpp
  MODULES pebblewick_menu pebblewick_settings pebblewick_kernel quarn_gui quarn_startup)
