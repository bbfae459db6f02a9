quarn_bench(scene_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/scene.cpp MODULES quarn_objects)
