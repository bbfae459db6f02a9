quarn_bench(submeshcull_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/submeshcull.cpp MODULES quarn_render quarn_objects)
target_include_directories(submeshcull_bench PRIVATE ${PROJECT_SOURCE_DIR})
