# What `cmake --install` puts where, below the prefix: the programs in bin/,
# the artwork and sounds in share/tamadrop/data (where an installed game looks
# for them, beside its own bin/), the desktop entry, the application icon in
# the hicolor theme and the gzipped manual pages.
include(GNUInstallDirs)

# Independent of the umask of whoever installs or packages.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(TAMADROP_PROGRAMS tamadrop tamadrop-replay tamadrop-match tamadrop-server tamadrop-bot
  tamadrop-opponent tamadrop-tournament)
# In the build tree too, the programs sit together in bin/, where the scripts
# and the tests that start one program from another find them.
set_target_properties(${TAMADROP_PROGRAMS} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

install(TARGETS ${TAMADROP_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tamadrop/data
  PATTERN icons EXCLUDE)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/icons/
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tamadrop.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# gzip -n leaves out the name and time, so that the same page always packs
# to the same bytes.
set(manual_pages)
foreach(program IN LISTS TAMADROP_PROGRAMS)
  set(page ${PROJECT_SOURCE_DIR}/doc/man/${program}.6)
  set(copy ${PROJECT_BINARY_DIR}/man/${program}.6)
  add_custom_command(OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${page} ${copy}
    COMMAND gzip -n -9 -f ${copy}
    DEPENDS ${page}
    VERBATIM)
  list(APPEND manual_pages ${copy}.gz)
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${manual_pages})
install(FILES ${manual_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
