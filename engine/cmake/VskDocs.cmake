# The HTML reference (Doxygen): `docs` makes it in <build>/docs/html. The test
# vsk_docs_reference makes it again with every warning an error, so an export without its
# comment fails the tests.
set(VSK_DOCS_OUTPUT ${CMAKE_BINARY_DIR}/docs)
set(VSK_DOCS_INPUT "${CMAKE_CURRENT_SOURCE_DIR}/include/vsk ${VSK_GENERATED_INCLUDE_DIR}/vsk/vsk_version.h \
${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/docs/host-guide.md")
configure_file(${CMAKE_SOURCE_DIR}/docs/Doxyfile.in ${VSK_DOCS_OUTPUT}/Doxyfile @ONLY)

find_program(VSK_DOXYGEN doxygen)
if(VSK_DOXYGEN)
  # Made afresh, so a page whose source went away does not linger.
  add_custom_target(docs COMMAND ${CMAKE_COMMAND} -E rm -rf ${VSK_DOCS_OUTPUT}/html
    COMMAND ${VSK_DOXYGEN} ${VSK_DOCS_OUTPUT}/Doxyfile
    WORKING_DIRECTORY ${VSK_DOCS_OUTPUT}
    COMMENT "The vsk reference: ${VSK_DOCS_OUTPUT}/html/index.html" VERBATIM)
endif()

if(NOT VSK_BUILD_TESTS OR VSK_SANITIZE)
  return()
endif()
# The host guide's examples are lines of the demo host.
file(GLOB VSK_DEMO_SOURCES ${CMAKE_SOURCE_DIR}/examples/demo/*.cpp ${CMAKE_SOURCE_DIR}/examples/demo/*.h)
list(FILTER VSK_DEMO_SOURCES EXCLUDE REGEX "_test\\.cpp$")
add_test(NAME vsk_docs_guide_examples COMMAND ${CMAKE_COMMAND} -DGUIDE=${CMAKE_SOURCE_DIR}/docs/host-guide.md
  "-DSOURCES=${VSK_DEMO_SOURCES}" -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/VskGuideCheck.cmake)
set_tests_properties(vsk_docs_guide_examples PROPERTIES LABELS "vsk;docs")
if(VSK_DOXYGEN)
  add_test(NAME vsk_docs_reference COMMAND ${VSK_DOXYGEN} ${VSK_DOCS_OUTPUT}/Doxyfile WORKING_DIRECTORY ${VSK_DOCS_OUTPUT})
else()
  # A reference that cannot be checked is a failure, not a skip: scripts/deps.sh installs it.
  add_test(NAME vsk_docs_reference COMMAND sh -c "echo 'doxygen is not installed (scripts/deps.sh installs it)'; exit 1")
endif()
set_tests_properties(vsk_docs_reference PROPERTIES LABELS "vsk;docs")
