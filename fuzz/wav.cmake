quarn_fuzz(wav SOURCES ${CMAKE_CURRENT_LIST_DIR}/wav.cpp MODULES quarn_audio
  CORPUS ${PROJECT_SOURCE_DIR}/tests/data/fuzz/wav)
