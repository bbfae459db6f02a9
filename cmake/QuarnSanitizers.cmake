if(QUARN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # Every test program links the whole engine with full debug information;
  # compressed, the sections keep their line tables at a third of the disk.
  add_link_options(-Wl,--compress-debug-sections=zlib)
endif()
if(QUARN_BUILD_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address)
endif()
