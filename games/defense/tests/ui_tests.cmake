add_library(defense_fake_engine STATIC fake_engine.cpp)
target_link_libraries(defense_fake_engine PUBLIC omega_binding)

vsk_add_gtest(defense_gui_test
  SOURCES omegaGUI_test.cpp
  LIBS defense_gui defense_fake_engine)

if(TARGET defense_ui)
  file(GLOB UI_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui_*_test.cpp)
  if(UI_TESTS)
  vsk_add_gtest(defense_ui_test
    SOURCES ${UI_TESTS}
    LIBS defense_ui defense_fake_engine)
  endif()
endif()

# The program itself under the harness: scripted_runs.sh plays the tutorial to its won screen
# and a seeded level 2 twice; failure_runs.sh has runs that cannot do their job (a start that
# fails, a profile that cannot be saved).
if(TARGET defense AND VSK_BUILD_TESTS AND VSK_GENERATE_ASSETS)
  foreach(case scripted:tutorial scripted:level2 failure:startup failure:fullsave)
    string(REPLACE ":" ";" parts ${case})
    list(GET parts 0 kind)
    list(GET parts 1 run)
    add_test(NAME defense_${kind}_${run}
      COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/${kind}_runs.sh $<TARGET_FILE:defense> ${VSK_DATA_ROOT}/defense ${run})
    set_tests_properties(defense_${kind}_${run} PROPERTIES LABELS slow TIMEOUT 240)
  endforeach()
endif()
