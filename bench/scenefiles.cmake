quarn_bench(scenefiles_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/scenefiles.cpp MODULES quarn_scene quarn_startup)
