quarn_fuzz(mayaascii SOURCES ${CMAKE_CURRENT_LIST_DIR}/mayaascii.cpp MODULES quarn_maya
  CORPUS ${PROJECT_SOURCE_DIR}/tests/data/fuzz/mayaascii)
