# The program of defense: everything but main.cpp is defense_ui (the widgets, the spine and its
# screens, the profiles, the play screen and the tutorial), which the tests drive through a fake
# engine table; main.cpp binds the engine and hands it the procedures.
set(DEFENSE_UI ${DEFENSE_PROGRAM})
list(REMOVE_ITEM DEFENSE_UI ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
add_library(defense_ui STATIC ${DEFENSE_UI})
target_include_directories(defense_ui PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(defense_ui PUBLIC defense_gui defense_rules omega_binding kit)
set_property(TARGET defense PROPERTY SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
target_link_libraries(defense PRIVATE defense_ui)
if(COMMAND omega_install_into)
  omega_install_into(defense Data/Engine/OMEGA.so)
endif()
