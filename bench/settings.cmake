quarn_bench(settings SOURCES ${CMAKE_CURRENT_LIST_DIR}/settings.cpp MODULES pebblewick_settings quarn_startup)
