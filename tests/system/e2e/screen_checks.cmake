# The checks of screenshots, for the window tests and for the check of the
# unpacked Debian package: one against the title menu, one against a picture
# (or the window as it was a moment before).
add_executable(check_title_screen ${CMAKE_CURRENT_LIST_DIR}/check_title_screen.cpp)
target_link_libraries(check_title_screen PRIVATE tamadrop_game)

add_executable(compare_screen ${CMAKE_CURRENT_LIST_DIR}/compare_screen.cpp)
target_link_libraries(compare_screen PRIVATE tamadrop_platform)
