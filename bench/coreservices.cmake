quarn_bench(coreservices SOURCES ${CMAKE_CURRENT_LIST_DIR}/coreservices.cpp MODULES quarn_core)
