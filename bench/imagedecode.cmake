quarn_pkg(spng spng)
quarn_pkg(stb stb)
quarn_bench(imagedecode_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/imagedecode.cpp
  MODULES quarn_libpng quarn_libjpeg quarn_startup LIBS Quarn::spng Quarn::stb)
