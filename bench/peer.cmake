quarn_bench(peer SOURCES ${CMAKE_CURRENT_LIST_DIR}/peer.cpp MODULES quarn_io)
