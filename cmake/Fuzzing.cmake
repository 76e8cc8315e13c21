# VSK_FUZZ=ON builds the libFuzzer targets under fuzz/ (clang only). Everything the targets
# reach is built with coverage instrumentation and ASan+UBSan, so a crash, a memory error or
# undefined behaviour anywhere stops the fuzzer with the input that caused it.
if(VSK_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VSK_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  if(NOT VSK_SANITIZE STREQUAL "")
    message(FATAL_ERROR "VSK_FUZZ brings its own sanitizers; leave VSK_SANITIZE empty")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
