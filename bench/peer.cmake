quarn_bench(peer_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/peer.cpp MODULES quarn_io)
