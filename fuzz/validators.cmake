quarn_fuzz(validators SOURCES ${CMAKE_CURRENT_LIST_DIR}/validators.cpp ${PROJECT_SOURCE_DIR}/quarn/modules/gui/numbertext.cpp MODULES quarn_core
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/validators)
