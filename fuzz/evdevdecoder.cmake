quarn_fuzz(evdevdecoder SOURCES ${CMAKE_CURRENT_LIST_DIR}/evdevdecoder.cpp MODULES quarn_input quarn_startup
  CORPUS ${PROJECT_SOURCE_DIR}/tests/data/fuzz/evdevdecoder)
