quarn_fuzz(lwo SOURCES ${CMAKE_CURRENT_LIST_DIR}/lwo.cpp MODULES quarn_import quarn_startup
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/lwo)
