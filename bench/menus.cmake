quarn_bench(menus_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/menus.cpp
  MODULES pebblewick_menu pebblewick_stage pebblewick_kernel quarn_opengl quarn_startup quarn_pebblewickreflectors)
target_include_directories(menus_bench PRIVATE ${PROJECT_SOURCE_DIR})
