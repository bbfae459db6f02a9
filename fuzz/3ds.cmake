quarn_fuzz(3ds SOURCES ${CMAKE_CURRENT_LIST_DIR}/3ds.cpp MODULES quarn_lib3ds quarn_startup
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/3ds)
