quarn_fuzz(bulletshapes SOURCES ${CMAKE_CURRENT_LIST_DIR}/bulletshapes.cpp MODULES quarn_bullet
  CORPUS ${PROJECT_SOURCE_DIR}/tests/data/fuzz/bulletshapes)
