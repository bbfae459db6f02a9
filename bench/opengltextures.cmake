quarn_bench(opengltextures_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/opengltextures.cpp MODULES quarn_opengl)
