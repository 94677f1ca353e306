# Installation, the Debian way: the game in PREFIX/games, its data in PREFIX/share/games/frostkeld
# (found from the program's folder, cmake/InstallDirs.cmake), the pack tool in PREFIX/bin, desktop
# entry, AppStream metadata, hicolor icons, man pages, changelog and copyright; and the Debian
# package made by cpack.
# Packaging installs what the build made; it does not build the tests and benchmarks again first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
find_program(FROSTKELD_GZIP gzip REQUIRED)

set(FROSTKELD_APP_ID example.duskwane.Frostkeld)
set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(desktop_out ${CMAKE_BINARY_DIR}/desktop)

# Icons are drawn by a script and man pages and the changelog compressed without timestamps, so
# all are byte-for-byte the same in every build. The window icon is the 64 x 64 one, kept with
# the data as Frostkeld.png.
set(icon_stamp ${desktop_out}/icons.stamp)
add_custom_command(
  OUTPUT ${icon_stamp} ${FROSTKELD_GAME_DIR}/Frostkeld.png
  COMMAND ${Python3_EXECUTABLE} ${packaging}/make_icons.py ${desktop_out}/icons ${FROSTKELD_APP_ID}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${FROSTKELD_GAME_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${desktop_out}/icons/64x64/apps/${FROSTKELD_APP_ID}.png
    ${FROSTKELD_GAME_DIR}/Frostkeld.png
  COMMAND ${CMAKE_COMMAND} -E touch ${icon_stamp}
  DEPENDS ${packaging}/make_icons.py
  COMMENT "Drawing the desktop icons"
  VERBATIM)
set(compressed_outputs)
foreach(page packaging/frostkeld.6 packaging/frostkeld-pack.1 debian/changelog)
  get_filename_component(name ${page} NAME)
  add_custom_command(
    OUTPUT ${desktop_out}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${desktop_out}
    COMMAND sh -c "${FROSTKELD_GZIP} -9 -n -c '${PROJECT_SOURCE_DIR}/${page}' > '${desktop_out}/${name}.gz'"
    DEPENDS ${PROJECT_SOURCE_DIR}/${page}
    VERBATIM)
  list(APPEND compressed_outputs ${desktop_out}/${name}.gz)
endforeach()

# The desktop entry and AppStream metadata carry the name and summary of every language file.
file(GLOB language_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/languages/*.language)
set(desktop_entry ${desktop_out}/${FROSTKELD_APP_ID}.desktop)
set(metainfo ${desktop_out}/${FROSTKELD_APP_ID}.metainfo.xml)
add_custom_command(
  OUTPUT ${desktop_entry} ${metainfo}
  COMMAND ${Python3_EXECUTABLE} ${packaging}/translate_desktop.py ${PROJECT_SOURCE_DIR}/assets/languages
    ${packaging}/${FROSTKELD_APP_ID}.desktop.in ${desktop_entry}
    ${packaging}/${FROSTKELD_APP_ID}.metainfo.xml.in ${metainfo}
  DEPENDS ${packaging}/translate_desktop.py ${packaging}/${FROSTKELD_APP_ID}.desktop.in
    ${packaging}/${FROSTKELD_APP_ID}.metainfo.xml.in ${language_files}
  COMMENT "Translating the desktop entry and AppStream metadata"
  VERBATIM)

if(NOT FROSTKELD_FUZZ)
  add_custom_target(desktop_files ALL DEPENDS ${icon_stamp} ${compressed_outputs} ${desktop_entry} ${metainfo})
  # What playing from the build folder needs, as one target: the Makefiles build the targets
  # named in one `cmake --build` one after another, each of its own parts in parallel.
  add_custom_target(play)
  add_dependencies(play frostkeld desktop_files)
  if(TARGET assets)
    add_dependencies(play assets)
  endif()
endif()

set(data_dir ${FROSTKELD_GAME_DATA_DIR})
install(TARGETS frostkeld RUNTIME DESTINATION ${FROSTKELD_INSTALL_GAMESDIR})
install(TARGETS frostkeld-pack RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${FROSTKELD_DATA_DIR}/Frostkeld.data ${FROSTKELD_DATA_DIR}/Frostkeld.pointer
  ${FROSTKELD_GAME_DIR}/Frostkeld.png ${PROJECT_SOURCE_DIR}/assets/fonts/BebasNeue-OFL.txt
  ${PROJECT_SOURCE_DIR}/assets/fonts/NotoSans-OFL.txt
  DESTINATION ${data_dir})
# The languages are a folder or a pack; which one is known only once the assets are built.
install(CODE "
  set(languages \"${FROSTKELD_DATA_DIR}/Frostkeld.languages\")
  set(destination \"${data_dir}\")
  if(NOT IS_ABSOLUTE \"\${destination}\")
    set(destination \"\${CMAKE_INSTALL_PREFIX}/\${destination}\")  # file(INSTALL) adds DESTDIR
  endif()
  if(IS_DIRECTORY \"\${languages}\")
    file(INSTALL DESTINATION \"\${destination}\" TYPE DIRECTORY FILES \"\${languages}\")
  else()
    file(INSTALL DESTINATION \"\${destination}\" TYPE FILE FILES \"\${languages}\")
  endif()
")

# The desktop entry's Exec is known only at install time, when the prefix is.
install(CODE "
  set(FROSTKELD_PYTHON \"${Python3_EXECUTABLE}\")
  set(FROSTKELD_DESKTOP_EXEC \"${packaging}/desktop_exec.py\")
  set(FROSTKELD_BUILT_ENTRY \"${desktop_entry}\")
  set(FROSTKELD_INSTALLED_ENTRY \"${desktop_out}/installed/${FROSTKELD_APP_ID}.desktop\")
  set(FROSTKELD_PROGRAM_DIR \"${FROSTKELD_INSTALL_GAMESDIR}\")
  set(FROSTKELD_APPLICATIONS_DIR \"${CMAKE_INSTALL_DATADIR}/applications\")
")
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/InstallDesktopEntry.cmake)
install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${desktop_out}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor
  FILES_MATCHING PATTERN "*.png" PATTERN "*.svg")
install(FILES ${desktop_out}/frostkeld.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${desktop_out}/frostkeld-pack.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright ${desktop_out}/changelog.gz ${PROJECT_SOURCE_DIR}/README.md
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/frostkeld)

install(FILES ${packaging}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
  RENAME frostkeld)

include(${packaging}/cpack.cmake)
