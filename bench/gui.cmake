quarn_bench(gui_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/gui.cpp MODULES quarn_gui quarn_framework)
