quarn_bench(math_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/math.cpp MODULES quarn_math)
