quarn_bench(menus_boards_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/menus_boards.cpp
  MODULES pebblewick_menu pebblewick_stage pebblewick_kernel pebblewick_model quarn_opengl quarn_startup
    quarn_pebblewickreflectors)
target_include_directories(menus_boards_bench PRIVATE ${PROJECT_SOURCE_DIR})
# The achievement programs are read from the source tree.
target_compile_definitions(menus_boards_bench PRIVATE QUARN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
