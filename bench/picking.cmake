# Ray picking through a visual's octree beside Bullet's triangle-mesh ray
# test; Bullet is an anchor only, so it builds with QUARN_BENCH_HEAVY_ANCHORS.
set(picking_libs)
set(picking_defs)
if(QUARN_BENCH_HEAVY_ANCHORS)
  quarn_pkg(bullet bullet)
  if(TARGET Quarn::bullet)
    set(picking_libs Quarn::bullet)
    set(picking_defs QUARN_PICKING_BULLET=1)
  endif()
endif()
quarn_bench(picking_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/picking.cpp MODULES quarn_objects LIBS ${picking_libs})
target_compile_definitions(picking_bench PRIVATE ${picking_defs})
