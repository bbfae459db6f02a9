quarn_fuzz(psd SOURCES ${CMAKE_CURRENT_LIST_DIR}/psd.cpp MODULES quarn_import quarn_startup
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/psd)
