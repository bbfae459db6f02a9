quarn_fuzz(peer SOURCES ${CMAKE_CURRENT_LIST_DIR}/peer.cpp MODULES quarn_io
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/peer)
