quarn_fuzz(jpeg SOURCES ${CMAKE_CURRENT_LIST_DIR}/jpeg.cpp MODULES quarn_libjpeg quarn_startup
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/jpeg)
