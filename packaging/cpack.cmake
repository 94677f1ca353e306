# The Debian package: `cpack` in the build folder writes frostkeld_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME frostkeld)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quellmark Interactive Ltd.")
set(CPACK_PACKAGE_CONTACT "duskwane game studio <games@duskwane.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "quiet winter picture-swap puzzle")
set(CPACK_PACKAGE_DESCRIPTION
  "Pick one of sixteen winter pictures; it is cut into 16 x 9 square tiles dealt\n\
at random. Swap two tiles at a time until the picture is whole, rewarded with\n\
music and falling snow. No timer, no score; a game left through the in-game\n\
menu can be continued later.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/strip_notes.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://duskwane.example/")
# Library dependencies come from the binaries themselves, so the package lists exactly what
# the build linked against.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
# The data is compressed already (JPEG, Vorbis, packed blocks): gzip packs as small, much faster.
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
set(CPACK_SOURCE_IGNORE_FILES "/build.*/" "/\\\\.git/")
include(CPack)
