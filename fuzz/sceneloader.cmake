quarn_fuzz(sceneloader SOURCES ${CMAKE_CURRENT_LIST_DIR}/sceneloader.cpp MODULES quarn_scene quarn_startup
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/sceneloader)
