# Libraries the toolkit's writers and renderers stand on; its headers expose none of them.
target_link_libraries(asset-toolkit PRIVATE dep::rsvg dep::stb dep::gif dep::vorbis dep::mp3lame dep::espeak dep::freetype dep::xmp)
# The code-page tables shared with the programs; public, so that generators can write their
# texts in the games' code pages with <kit/codepage.h>.
target_link_libraries(asset-toolkit PUBLIC kit)
