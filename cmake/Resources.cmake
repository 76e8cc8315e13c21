# vsk_add_resource(TARGET TYPE NAME FILE [DEPENDS targets...])
#
# Builds the bytes of FILE into TARGET (an executable) as the resource TYPE/NAME, found at run
# time with kit::findResource. The file may be made at build time: give the targets or files
# that make it in DEPENDS.
function(vsk_add_resource target type name file)
  cmake_parse_arguments(R "" "" "DEPENDS" ${ARGN})
  string(MAKE_C_IDENTIFIER "vsk_resource_${type}_${name}" symbol)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${symbol}.cpp)
  file(WRITE ${source}.in
    "// Made by vsk_add_resource: the bytes of @file@.\n"
    "#include <kit/resources.h>\n"
    "#include <cstdint>\n"
    "__asm__(\".section .rodata\\n\"\n"
    "        \".balign 16\\n\"\n"
    "        \".globl ${symbol}_begin\\n.hidden ${symbol}_begin\\n\"\n"
    "        \"${symbol}_begin:\\n\"\n"
    "        \".incbin \\\"@file@\\\"\\n\"\n"
    "        \".globl ${symbol}_end\\n.hidden ${symbol}_end\\n\"\n"
    "        \"${symbol}_end:\\n\"\n"
    "        \".previous\\n\");\n"
    "extern \"C\" __attribute__((visibility(\"hidden\"))) const uint8_t ${symbol}_begin[];\n"
    "extern \"C\" __attribute__((visibility(\"hidden\"))) const uint8_t ${symbol}_end[];\n"
    "static kit::ResourceEntry ${symbol}_entry(\"${type}\", \"${name}\", ${symbol}_begin, ${symbol}_end);\n")
  configure_file(${source}.in ${source} @ONLY)
  target_sources(${target} PRIVATE ${source})
  set_source_files_properties(${source} PROPERTIES OBJECT_DEPENDS ${file})
  if(R_DEPENDS)
    add_dependencies(${target} ${R_DEPENDS})
  endif()
endfunction()
