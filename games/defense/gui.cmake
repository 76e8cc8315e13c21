# omegaGUI: the widgets, drawn and fed through the engine binding's table.
add_library(defense_gui STATIC ${CMAKE_CURRENT_SOURCE_DIR}/omegaGUI.cpp)
target_include_directories(defense_gui PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(defense_gui PUBLIC omega_binding kit)
list(REMOVE_ITEM DEFENSE_PROGRAM ${CMAKE_CURRENT_SOURCE_DIR}/omegaGUI.cpp)
