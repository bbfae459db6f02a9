quarn_bench(serialize SOURCES ${CMAKE_CURRENT_LIST_DIR}/serialize.cpp MODULES quarn_serialize quarn_startup)
