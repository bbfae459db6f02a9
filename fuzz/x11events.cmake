quarn_fuzz(x11events SOURCES ${CMAKE_CURRENT_LIST_DIR}/x11events.cpp MODULES quarn_input quarn_startup
  CORPUS ${PROJECT_SOURCE_DIR}/tests/data/fuzz/x11events)
