quarn_bench(propertypanel_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/propertypanel.cpp
  MODULES quarn_gui quarn_guireflectors quarn_startup)
