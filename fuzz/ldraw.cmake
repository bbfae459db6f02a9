quarn_fuzz(ldraw SOURCES ${CMAKE_CURRENT_LIST_DIR}/ldraw.cpp MODULES quarn_import quarn_startup
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/ldraw)
