quarn_bench(textures_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/textures.cpp MODULES quarn_graphics quarn_startup)
