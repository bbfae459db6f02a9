if(QUARN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # With static modules every test program links the whole engine: with its
  # debug information the test tree outgrew the disk (70 GB even compressed). The programs keep their
  # symbols, so sanitizer reports still name the functions; for file and line,
  # configure with QUARN_LINK_DEBUG_INFO=ON. ./test.sh compiles without -g,
  # since the links would drop it again; that option brings line tables back.
  option(QUARN_LINK_DEBUG_INFO "Keep debug information in sanitizer builds' programs" OFF)
  if(QUARN_LINK_DEBUG_INFO)
    add_compile_options(-g1)
    add_link_options(-Wl,--compress-debug-sections=zlib)
  else()
    add_link_options(-Wl,--strip-debug)
  endif()
endif()
# A second, small tree: the sanitizer cannot share a process with
# AddressSanitizer, and only the modules whose tests exercise threads are
# built with it.
if(QUARN_THREAD_SANITIZE)
  if(QUARN_SANITIZE)
    message(FATAL_ERROR "QUARN_THREAD_SANITIZE and QUARN_SANITIZE exclude each other")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread -Wl,--strip-debug)
endif()
if(QUARN_BUILD_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address)
endif()
