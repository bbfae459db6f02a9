quarn_fuzz(meshtools SOURCES ${CMAKE_CURRENT_LIST_DIR}/meshtools.cpp MODULES quarn_visuals quarn_fx quarn_startup
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/meshtools)
