quarn_fuzz(graphicsserializers
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/graphicsserializers.cpp
  MODULES quarn_graphics quarn_startup
  CORPUS ${PROJECT_SOURCE_DIR}/tests/data/fuzz/graphicsserializers)
