quarn_fuzz(strips
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/strips.cpp
  MODULES quarn_lib3ds)
