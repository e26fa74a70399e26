# The check of a screenshot against the title menu, for the window tests and
# for the check of the unpacked Debian package.
add_executable(check_title_screen ${CMAKE_CURRENT_LIST_DIR}/check_title_screen.cpp)
target_link_libraries(check_title_screen PRIVATE tamadrop_game)
