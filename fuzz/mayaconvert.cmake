quarn_fuzz(mayaconvert SOURCES ${CMAKE_CURRENT_LIST_DIR}/mayaconvert.cpp MODULES quarn_maya quarn_mayareflectors quarn_startup
  CORPUS ${PROJECT_SOURCE_DIR}/tests/data/fuzz/mayaconvert)
