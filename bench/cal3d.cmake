quarn_bench(cal3d_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/cal3d.cpp MODULES quarn_cal3d LIBS Quarn::cal3d)
if(TARGET cal3d_bench)
  quarn_cal3d_without_vptr_check(cal3d_bench)
endif()
