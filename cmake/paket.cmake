# The Debian package: `cpack -G DEB` in the release build folder. The files are those of
# `cmake --install` under /usr without the development Cloud; the libraries it needs are
# found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kistenweg)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR kistenweg)
set(CPACK_PACKAGE_CONTACT "kistenweg <paket@kistenweg.de>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hält die rekordbox-Bibliothek mit der Cloud abgeglichen")
# Lines of at most 80 characters, as package tools show them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "kistenweg gleicht die rekordbox-Bibliothek dieses Computers mit der Cloud ab:"
  "wenn sein Fenster öffnet, nachdem rekordbox beendet wurde und fertig"
  "gespeichert hat, nach dem Aufwachen und auf Wunsch. Es startet rekordbox erst"
  "nach einer letzten Prüfung bei der Cloud, wacht als Symbol in der Leiste über"
  "rekordbox und meldet Ergebnisse und neue Versionen als Mitteilungen.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};kistenweg;programm;/")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/paket_debian.cmake)
set(CPACK_KISTENWEG_DEBIAN_DATEN ${CMAKE_SOURCE_DIR}/data/debian)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beside the libraries: what it starts (xdg-open for every address) and what it loads
# (Qt's German words); on Wayland Qt needs its plugin, X11 works without it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)
