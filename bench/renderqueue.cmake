quarn_bench(renderqueue_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/renderqueue.cpp MODULES quarn_render)
