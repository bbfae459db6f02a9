quarn_fuzz(obj SOURCES ${CMAKE_CURRENT_LIST_DIR}/obj.cpp MODULES quarn_import quarn_startup
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/obj)
