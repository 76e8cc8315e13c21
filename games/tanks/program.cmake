# The program stands on the sprite pack, the form library and the sound stand-in.
target_link_libraries(tanks PRIVATE dxpack vcl bass kit)
