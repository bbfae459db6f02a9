quarn_bench(frame_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/frame.cpp
  MODULES quarn_bullet quarn_render quarn_objects LIBS Quarn::bullet)
target_include_directories(frame_bench PRIVATE ${PROJECT_SOURCE_DIR})
