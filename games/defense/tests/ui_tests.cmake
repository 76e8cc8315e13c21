add_library(defense_fake_engine STATIC fake_engine.cpp)
target_link_libraries(defense_fake_engine PUBLIC omega_binding)

vsk_add_gtest(defense_gui_test
  SOURCES omegaGUI_test.cpp
  LIBS defense_gui defense_fake_engine)

if(TARGET defense_ui)
  file(GLOB UI_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui_*_test.cpp)
  vsk_add_gtest(defense_ui_test
    SOURCES ${UI_TESTS}
    LIBS defense_ui defense_fake_engine)
endif()
