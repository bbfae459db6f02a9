quarn_pkg(spng spng)
quarn_pkg(stb stb)
quarn_pkg(zlib zlib)
quarn_pkg(giflib libgif)
quarn_pkg(libdeflate libdeflate)
quarn_bench(pngdecode_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/pngdecode.cpp
  MODULES quarn_import quarn_libpng quarn_startup
  LIBS Quarn::spng Quarn::stb Quarn::zlib Quarn::giflib Quarn::libdeflate)
