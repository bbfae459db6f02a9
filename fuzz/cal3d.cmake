quarn_fuzz(cal3d SOURCES ${CMAKE_CURRENT_LIST_DIR}/cal3d.cpp MODULES quarn_cal3d quarn_cal3dreflectors quarn_startup
  CORPUS ${PROJECT_SOURCE_DIR}/fuzz/corpus/cal3d)
if(TARGET cal3d)
  quarn_cal3d_without_vptr_check(cal3d)
endif()
