quarn_bench(terrain_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/terrain.cpp MODULES quarn_scene LIBS Quarn::bullet)
target_include_directories(terrain_bench PRIVATE ${PROJECT_SOURCE_DIR})
