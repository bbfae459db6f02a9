quarn_bench(taskrunner SOURCES ${CMAKE_CURRENT_LIST_DIR}/taskrunner.cpp MODULES quarn_threads)
