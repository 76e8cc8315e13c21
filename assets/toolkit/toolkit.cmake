# Libraries the toolkit's writers and renderers stand on; its headers expose none of them.
target_link_libraries(asset-toolkit PRIVATE dep::rsvg dep::stb dep::gif dep::vorbis dep::mp3lame dep::espeak dep::freetype)
# Code-page tables shared with the programs.
target_link_libraries(asset-toolkit PRIVATE kit)
