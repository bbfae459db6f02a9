quarn_bench(assets_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/assets.cpp MODULES quarn_assets)
