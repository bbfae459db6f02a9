quarn_bench(renderer_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/renderer.cpp MODULES quarn_render)
