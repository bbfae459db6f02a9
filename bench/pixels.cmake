find_package(PkgConfig REQUIRED)
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
quarn_bench(pixels_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/pixels.cpp MODULES quarn_graphics quarn_startup
  LIBS PkgConfig::PIXMAN)
