quarn_fuzz(b3d SOURCES ${CMAKE_CURRENT_LIST_DIR}/b3d.cpp MODULES quarn_import quarn_startup
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/b3d)
