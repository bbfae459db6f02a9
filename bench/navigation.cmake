# Navigation mesh builds beside Recast's steps called directly, and route
# search beside Detour's path queries on the same polygons. Detour is an
# anchor only, so that half builds with QUARN_BENCH_HEAVY_ANCHORS.
quarn_bench(navigation_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/navigation.cpp MODULES quarn_navigation
  LIBS Quarn::recast)
if(QUARN_BENCH_HEAVY_ANCHORS)
  find_library(QUARN_DETOUR_LIBRARY Detour)
  if(QUARN_DETOUR_LIBRARY)
    target_link_libraries(navigation_bench PRIVATE ${QUARN_DETOUR_LIBRARY})
    target_compile_definitions(navigation_bench PRIVATE QUARN_BENCH_DETOUR=1)
  endif()
endif()
