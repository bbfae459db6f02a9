quarn_bench(vertex_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/vertex.cpp MODULES quarn_graphics)
