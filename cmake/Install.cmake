# Installation: the program and its data together in PREFIX/lib/frostkeld (the game finds its data
# beside its real path), a link in PREFIX/bin, the pack tool, desktop entry, AppStream metadata,
# hicolor icons, man pages and licences; and the Debian package made by cpack.
include(GNUInstallDirs)
# Packaging installs what the build made; it does not build the tests and benchmarks again first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(FROSTKELD_GZIP gzip REQUIRED)

set(FROSTKELD_APP_ID example.duskwane.Frostkeld)
set(FROSTKELD_LIBEXEC_DIR lib/frostkeld)
set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(desktop_out ${CMAKE_BINARY_DIR}/desktop)

# Icons are drawn by a script and man pages compressed without timestamps, so both are
# byte-for-byte the same in every build.
set(icon_stamp ${desktop_out}/icons.stamp)
add_custom_command(
  OUTPUT ${icon_stamp}
  COMMAND ${Python3_EXECUTABLE} ${packaging}/make_icons.py ${desktop_out}/icons ${FROSTKELD_APP_ID}
  COMMAND ${CMAKE_COMMAND} -E touch ${icon_stamp}
  DEPENDS ${packaging}/make_icons.py
  COMMENT "Drawing the desktop icons"
  VERBATIM)
set(man_pages frostkeld.6 frostkeld-pack.1)
set(man_outputs)
foreach(page ${man_pages})
  add_custom_command(
    OUTPUT ${desktop_out}/${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${desktop_out}
    COMMAND sh -c "${FROSTKELD_GZIP} -9 -n -c '${packaging}/${page}' > '${desktop_out}/${page}.gz'"
    DEPENDS ${packaging}/${page}
    VERBATIM)
  list(APPEND man_outputs ${desktop_out}/${page}.gz)
endforeach()
if(NOT FROSTKELD_FUZZ)
  add_custom_target(desktop_files ALL DEPENDS ${icon_stamp} ${man_outputs})
endif()

install(TARGETS frostkeld RUNTIME DESTINATION ${FROSTKELD_LIBEXEC_DIR})
install(TARGETS frostkeld-pack RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${FROSTKELD_DATA_DIR}/Frostkeld.data ${FROSTKELD_DATA_DIR}/Frostkeld.pointer
  DESTINATION ${FROSTKELD_LIBEXEC_DIR})
# The languages are a folder or a pack; which one is known only once the assets are built.
install(CODE "
  set(languages \"${FROSTKELD_DATA_DIR}/Frostkeld.languages\")
  set(destination \"\${CMAKE_INSTALL_PREFIX}/${FROSTKELD_LIBEXEC_DIR}\")  # file(INSTALL) adds DESTDIR
  if(IS_DIRECTORY \"\${languages}\")
    file(INSTALL DESTINATION \"\${destination}\" TYPE DIRECTORY FILES \"\${languages}\")
  else()
    file(INSTALL DESTINATION \"\${destination}\" TYPE FILE FILES \"\${languages}\")
  endif()
  set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/frostkeld\")
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  message(STATUS \"Installing: \${link}\")
  file(CREATE_LINK ../${FROSTKELD_LIBEXEC_DIR}/frostkeld \"\${link}\" SYMBOLIC)
")

install(FILES ${packaging}/${FROSTKELD_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging}/${FROSTKELD_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${desktop_out}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor
  FILES_MATCHING PATTERN "*.png" PATTERN "*.svg")
install(FILES ${desktop_out}/frostkeld.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${desktop_out}/frostkeld-pack.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/assets/fonts/BebasNeue-OFL.txt ${packaging}/copyright
  ${PROJECT_SOURCE_DIR}/README.md
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/frostkeld)

include(${packaging}/cpack.cmake)
