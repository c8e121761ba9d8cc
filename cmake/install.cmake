# Install and package: `cmake --install build/default --prefix P` lays the game out the
# way a desktop expects (P/bin, P/share/mahjong, launcher, icons, metainfo, man page);
# `cpack -G DEB` in the build folder wraps the same layout into a Debian package.
include(GNUInstallDirs)

set(MAHJONG_APP_ID "com.fennelharbor.mahjong")

install(TARGETS mahjong RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The data folder the executable looks for at ../share/mahjong; the icons go to the
# icon theme instead, and the generators' notes stay in the source tree.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/mahjong
        PATTERN "icons" EXCLUDE PATTERN "README.md" EXCLUDE)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${MAHJONG_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${MAHJONG_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The man page is written from the same option table that prints --help.
set(MAHJONG_MAN_PAGE ${CMAKE_BINARY_DIR}/mahjong.6)
add_custom_command(OUTPUT ${MAHJONG_MAN_PAGE}
                   COMMAND mahjong_man_page > ${MAHJONG_MAN_PAGE}
                   DEPENDS mahjong_man_page
                   COMMENT "Writing the man page mahjong.6")
add_custom_target(man_page ALL DEPENDS ${MAHJONG_MAN_PAGE})
install(FILES ${MAHJONG_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_PACKAGE_NAME "mahjong")
set(CPACK_PACKAGE_VENDOR "Fennel Harbor")
set(CPACK_PACKAGE_CONTACT "Fennel Harbor <mahjong@fennelharbor.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Mahjong solitaire: clear layered boards by taking free matching pairs")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "mahjong")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.fennelharbor.example/mahjong/")
# Depends come from the libraries the executable really links (dpkg-shlibdeps), plus the
# interface font the game draws its text with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
