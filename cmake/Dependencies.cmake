# Every outside library comes from Debian, found through pkg-config or CMake's own modules.
# Targets are named dep::<name> so modules never repeat the look-up.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

function(vsk_pkg name)
  pkg_check_modules(${name} REQUIRED IMPORTED_TARGET GLOBAL ${ARGN})
  add_library(dep::${name} ALIAS PkgConfig::${name})
endfunction()

vsk_pkg(sdl2 sdl2)
vsk_pkg(sdl2_mixer SDL2_mixer)
vsk_pkg(sdl2_ttf SDL2_ttf)
vsk_pkg(sdl2_image SDL2_image)
vsk_pkg(freetype freetype2)
vsk_pkg(fontconfig fontconfig)
vsk_pkg(vorbis vorbisenc vorbis ogg)
vsk_pkg(espeak espeak-ng)
vsk_pkg(rsvg librsvg-2.0)
vsk_pkg(stb stb)
vsk_pkg(pixman pixman-1)
vsk_pkg(xmp libxmp)
vsk_pkg(gl gl)
vsk_pkg(egl egl)

find_package(GIF REQUIRED)
add_library(dep::gif ALIAS GIF::GIF)

# libmp3lame ships no pkg-config file.
find_library(MP3LAME_LIBRARY mp3lame REQUIRED)
find_path(MP3LAME_INCLUDE_DIR lame/lame.h REQUIRED)
add_library(dep::mp3lame UNKNOWN IMPORTED GLOBAL)
set_target_properties(dep::mp3lame PROPERTIES
  IMPORTED_LOCATION ${MP3LAME_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${MP3LAME_INCLUDE_DIR})

if(VSK_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(VSK_BUILD_BENCH AND NOT VSK_SANITIZE)
  find_package(benchmark REQUIRED)
endif()
