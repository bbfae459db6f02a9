quarn_bench(mayaascii_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/mayaascii.cpp MODULES quarn_maya)
