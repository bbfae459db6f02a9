quarn_bench(ldraw_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/ldraw.cpp MODULES quarn_import)
target_include_directories(ldraw_bench PRIVATE ${PROJECT_SOURCE_DIR})
