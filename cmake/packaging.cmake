# `cpack -G DEB` in a Release tree makes tamadrop_VERSION-REVISION_ARCH.deb:
# everything that `cmake --install` puts below /usr, plus the Debian copyright
# file and changelog. Its library dependencies are read from the programs by
# dpkg-shlibdeps; the game's preferred font is named here.

set(TAMADROP_PACKAGE_MAINTAINER "Tamadrop maintainers <maintainers@tamadrop.example>"
  CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tamadrop)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn-based falling-pair puzzle game for two players")
set(CPACK_PACKAGE_DESCRIPTION "\
Pairs of coloured Zeru drop into each player's grid of 6 columns by 13 rows.
Groups of four or more Zeru of one colour vanish, the Zeru above fall, and the
groups this forms vanish in turn as a chain. Chains score points, and points
send ojama (garbage Zeru) to the opponent. Every turn each player places the
current pair or passes, and both grids are resolved by fixed rules.

The game offers solo practice, three computer opponents, network matches
through a match server, and saved replays to watch turn by turn. The package
also holds the match server (tamadrop-server), a network computer opponent
(tamadrop-bot) and command-line tools that read and draw replays
(tamadrop-replay), play computer opponents against each other
(tamadrop-match), and let the computer opponents play through the line
protocol that any outside program can speak (tamadrop-opponent).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TAMADROP_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-umeplus)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The copyright file and changelog belong to the Debian package only: they
# are a component that `cmake --install` leaves out and cpack adds.
set(TAMADROP_DEBIAN_VERSION ${CPACK_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
string(TIMESTAMP TAMADROP_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(changelog ${PROJECT_BINARY_DIR}/debian/changelog.Debian)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.Debian.in ${changelog} @ONLY)
add_custom_command(OUTPUT ${changelog}.gz
  COMMAND gzip -n -9 -f -k ${changelog}
  DEPENDS ${changelog}
  VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${changelog}.gz)
set(debian_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${changelog}.gz
  DESTINATION ${debian_doc_dir} COMPONENT debian EXCLUDE_FROM_ALL)
set(CPACK_INSTALL_CMAKE_PROJECTS
  "${PROJECT_BINARY_DIR};${PROJECT_NAME};Unspecified;/"
  "${PROJECT_BINARY_DIR};${PROJECT_NAME};debian;/")

include(CPack)
