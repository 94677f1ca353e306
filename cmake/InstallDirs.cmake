# Where an installation puts things, the Debian way: the game in PREFIX/games, the pack tool in
# PREFIX/bin, the data in PREFIX/share/games/frostkeld. Each may be set relative to the prefix
# or absolute. The game finds its data from its own folder along the path between the two, so
# `cmake --install --prefix` anywhere and a moved tree both keep working.
include(GNUInstallDirs)
set(FROSTKELD_INSTALL_GAMESDIR games CACHE STRING
  "Folder of the game program, relative to the prefix or absolute")
set(FROSTKELD_INSTALL_GAMEDATADIR "" CACHE STRING
  "Folder of the game's data, relative to the prefix or absolute (empty: DATADIR/games/frostkeld)")
# Worked out at every configure, so that a changed CMAKE_INSTALL_DATADIR carries over.
if(FROSTKELD_INSTALL_GAMEDATADIR)
  set(FROSTKELD_GAME_DATA_DIR "${FROSTKELD_INSTALL_GAMEDATADIR}")
else()
  set(FROSTKELD_GAME_DATA_DIR "${CMAKE_INSTALL_DATADIR}/games/frostkeld")
endif()

# frostkeld_install_path(out dir): dir as an absolute path under the prefix; under a stand-in
# prefix while both folders are relative, since only the path between them matters then.
function(frostkeld_install_path out dir prefix)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "${prefix}/${dir}" PARENT_SCOPE)
  endif()
endfunction()
if(IS_ABSOLUTE "${FROSTKELD_INSTALL_GAMESDIR}" OR IS_ABSOLUTE "${FROSTKELD_GAME_DATA_DIR}")
  set(prefix "${CMAKE_INSTALL_PREFIX}")
else()
  set(prefix "/prefix")
endif()
frostkeld_install_path(games_path "${FROSTKELD_INSTALL_GAMESDIR}" "${prefix}")
frostkeld_install_path(data_path "${FROSTKELD_GAME_DATA_DIR}" "${prefix}")
file(RELATIVE_PATH FROSTKELD_DATA_FROM_PROGRAM "${games_path}" "${data_path}")
if(FROSTKELD_DATA_FROM_PROGRAM STREQUAL "")
  set(FROSTKELD_DATA_FROM_PROGRAM .)
endif()
