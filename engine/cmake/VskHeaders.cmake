# The public headers: vsk_version.h made from the project's version, and the checks that every
# header compiles on its own, warning-free and strict, in the C and C++ modes hosts build in.

set(VSK_VERSION_MAJOR ${PROJECT_VERSION_MAJOR})
set(VSK_VERSION_MINOR ${PROJECT_VERSION_MINOR})
set(VSK_VERSION_PATCH ${PROJECT_VERSION_PATCH})
foreach(part MINOR PATCH)
  if(VSK_VERSION_${part} STREQUAL "")
    set(VSK_VERSION_${part} 0)
  endif()
endforeach()
set(VSK_GENERATED_INCLUDE_DIR ${CMAKE_CURRENT_BINARY_DIR}/include)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/vsk_version.h.in ${VSK_GENERATED_INCLUDE_DIR}/vsk/vsk_version.h @ONLY)
foreach(target vsk_objects vsk)
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${VSK_GENERATED_INCLUDE_DIR}>)
endforeach()
install(FILES ${VSK_GENERATED_INCLUDE_DIR}/vsk/vsk_version.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vsk COMPONENT vsk-dev)

# vsk_header_check_<header>_<mode>: the header alone in a translation unit, compiled with
# warnings as errors. The C modes skip C++ headers. The layout check adds tRGBA's size, offsets
# and aliasing as compile-time assertions in each mode.
if(NOT VSK_BUILD_TESTS)
  return()
endif()
set(VSK_HEADER_MODES c99 c11 cxx11)
set(VSK_HEADER_FLAGS_c99 -std=c99 -Wall -Wextra -pedantic-errors -Werror)
set(VSK_HEADER_FLAGS_c11 -std=c11 -Wall -Wextra -pedantic-errors -Werror)
set(VSK_HEADER_FLAGS_cxx11 -std=c++11 -Wall -Wextra -pedantic-errors -Werror)
set(VSK_HEADER_COMPILER_c99 ${CMAKE_C_COMPILER})
set(VSK_HEADER_COMPILER_c11 ${CMAKE_C_COMPILER})
set(VSK_HEADER_COMPILER_cxx11 ${CMAKE_CXX_COMPILER})
set(VSK_HEADER_LANGUAGE_c99 c)
set(VSK_HEADER_LANGUAGE_c11 c)
set(VSK_HEADER_LANGUAGE_cxx11 c++)

file(GLOB VSK_PUBLIC_HEADERS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/include/vsk/*.h ${CMAKE_CURRENT_SOURCE_DIR}/include/vsk/*.hpp)
list(APPEND VSK_PUBLIC_HEADERS ${VSK_GENERATED_INCLUDE_DIR}/vsk/vsk_version.h)
set(check_dir ${CMAKE_CURRENT_BINARY_DIR}/header_checks)
foreach(header ${VSK_PUBLIC_HEADERS})
  get_filename_component(name ${header} NAME)
  string(MAKE_C_IDENTIFIER ${name} id)
  file(CONFIGURE OUTPUT ${check_dir}/${id}.src CONTENT "#include <vsk/${name}>\ntypedef int header_alone; /* a header of macros only leaves no empty unit */\n")
  foreach(mode ${VSK_HEADER_MODES})
    if(name MATCHES "\\.hpp$" AND NOT mode MATCHES "^cxx")
      continue()
    endif()
    add_test(NAME vsk_header_check_${id}_${mode}
      COMMAND ${VSK_HEADER_COMPILER_${mode}} ${VSK_HEADER_FLAGS_${mode}} -fsyntax-only
        -I${CMAKE_CURRENT_SOURCE_DIR}/include -I${VSK_GENERATED_INCLUDE_DIR}
        -x ${VSK_HEADER_LANGUAGE_${mode}} ${check_dir}/${id}.src)
    set_tests_properties(vsk_header_check_${id}_${mode} PROPERTIES LABELS "vsk;headers")
  endforeach()
endforeach()
foreach(mode ${VSK_HEADER_MODES})
  add_test(NAME vsk_header_check_rgba_layout_${mode}
    COMMAND ${VSK_HEADER_COMPILER_${mode}} ${VSK_HEADER_FLAGS_${mode}} -fsyntax-only
      -I${CMAKE_CURRENT_SOURCE_DIR}/include -I${VSK_GENERATED_INCLUDE_DIR}
      -x ${VSK_HEADER_LANGUAGE_${mode}} ${CMAKE_CURRENT_SOURCE_DIR}/tests/rgba_layout_check.c)
  set_tests_properties(vsk_header_check_rgba_layout_${mode} PROPERTIES LABELS "vsk;headers")
endforeach()
