# The searches are compiled twice from the same sources: for baseline x86-64,
# and with AVX2, BMI2 and POPCNT for the processors that have them
# (ai/bits/search_build.h); ai/bits/search_path.cpp picks the build at run
# time. Everything else stays baseline x86-64.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$")
  set(TAMADROP_FAST_SEARCH ON)
else()
  set(TAMADROP_FAST_SEARCH OFF)
endif()

# tamadrop_search_library(NAME SEARCH sources... [OTHER sources...] LINK libraries...)
# A static library whose SEARCH sources are built both ways. The OTHER sources
# are built once and may pick a build at run time (ai/bits/search_path.h);
# TAMADROP_HAVE_FAST_SEARCH, defined wherever the library is used, tells
# them whether there is a fast build to pick.
function(tamadrop_search_library name)
  cmake_parse_arguments(ARG "" "" "SEARCH;OTHER;LINK" ${ARGN})
  add_library(${name} STATIC ${ARG_SEARCH} ${ARG_OTHER})
  target_link_libraries(${name} PUBLIC ${ARG_LINK})
  if(TAMADROP_FAST_SEARCH)
    add_library(${name}_fast OBJECT ${ARG_SEARCH})
    target_compile_definitions(${name}_fast PRIVATE TAMADROP_SEARCH_FAST)
    target_link_libraries(${name}_fast PRIVATE ${ARG_LINK})
    target_sources(${name} PRIVATE $<TARGET_OBJECTS:${name}_fast>)
    target_compile_definitions(${name} PUBLIC TAMADROP_HAVE_FAST_SEARCH)
    set_property(GLOBAL APPEND PROPERTY TAMADROP_FAST_SEARCH_OBJECTS
      "$<TARGET_OBJECTS:${name}_fast>")
  endif()
endfunction()
