# vsk_add_gtest(NAME SOURCES f... LIBS l... [LABELS display|threads|slow...] [ENV K=V...])
#
# Tests run under SDL's dummy drivers unless labelled "display" (those run under xvfb-run).
# Tests labelled "threads" are also built and run in the ThreadSanitizer configuration.
include(GoogleTest)
enable_testing()

function(vsk_add_gtest name)
  if(NOT VSK_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "WORKING_DIRECTORY" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  if(VSK_SANITIZE STREQUAL "thread" AND NOT "threads" IN_LIST T_LABELS)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # No locale unless a test names one: the programs show their original texts.
  set(env "SDL_AUDIODRIVER=dummy" "VSK_SOURCE_DIR=${CMAKE_SOURCE_DIR}" "VSK_DATA_ROOT=${VSK_DATA_ROOT}"
      "LANGUAGE=" "LC_ALL=" "LC_MESSAGES=" "LANG=" ${T_ENV})
  if(NOT "display" IN_LIST T_LABELS)
    list(APPEND env "SDL_VIDEODRIVER=dummy")
  endif()
  if(NOT T_WORKING_DIRECTORY)
    set(T_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${T_WORKING_DIRECTORY}
    DISCOVERY_TIMEOUT 60)
  # gtest_discover_tests flattens list-valued PROPERTIES (each variable of ENVIRONMENT would
  # become a property name, an empty LABELS shifts every pair), so the lists are set by a
  # script of our own that ctest reads after the discovered ${name}_TESTS.
  set(props_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake)
  file(WRITE ${props_file}
    "if(DEFINED ${name}_TESTS)\n"
    "  set_tests_properties(\${${name}_TESTS} PROPERTIES\n"
    "    ENVIRONMENT [==[${env}]==]\n"
    "    LABELS [==[${T_LABELS}]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${props_file})
endfunction()

# vsk_add_lost_display_test(PROGRAM): PROGRAM_lost_display_test starts the program with its data
# on an X server of its own, kills the server and expects the program to end within seconds.
function(vsk_add_lost_display_test program)
  if(NOT TARGET ${program})
    return()
  endif()
  set(name ${program}_lost_display_test)
  vsk_add_gtest(${name} SOURCES ${CMAKE_SOURCE_DIR}/platform/kit/tests/lost_display_test.cpp LABELS display)
  if(NOT TARGET ${name})
    return()
  endif()
  target_compile_definitions(${name} PRIVATE PROGRAM="$<TARGET_FILE:${program}>" PROGRAM_DATA="${VSK_DATA_ROOT}/${program}"
    LOST_DISPLAY_SUITE=${program}LostDisplay)
  add_dependencies(${name} ${program})
  if(TARGET assets-${program})
    add_dependencies(${name} assets-${program})
  endif()
endfunction()
