quarn_bench(graphics SOURCES ${CMAKE_CURRENT_LIST_DIR}/graphics.cpp MODULES quarn_graphics quarn_startup)
