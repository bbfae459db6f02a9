quarn_fuzz(meshsplit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/meshsplit.cpp
  MODULES quarn_mesh)
