quarn_bench(sevenzip_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/sevenzip.cpp MODULES quarn_lzma LIBS Quarn::libarchive)
