# The site, in site/ of the build folder: the page and its script, the
# program as WebAssembly with its loader and its worker script, and the four
# pictures packed into the program's file system at its current folder; the
# licences beside them.
# Included by game/CMakeLists.txt for the program; `cpack -G ZIP` zips the
# site.
set(PADDLEBALL_SITE ${CMAKE_BINARY_DIR}/site)
set_target_properties(paddleball PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PADDLEBALL_SITE} SUFFIX .js)

foreach(picture IN LISTS PADDLEBALL_PICTURES)
  target_link_options(paddleball PRIVATE
    "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/pictures/${picture}@/${picture}")
endforeach()
list(TRANSFORM PADDLEBALL_PICTURES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/pictures/
     OUTPUT_VARIABLE preloaded)
set_property(TARGET paddleball APPEND PROPERTY LINK_DEPENDS ${preloaded})

# What the page's script calls: the program's entry, the functions through
# which it hands over what it saw, the program's environment and ccall.
target_link_options(paddleball PRIVATE
  "SHELL:-sEXPORTED_FUNCTIONS=_main,_paddleball_key_down,_paddleball_key_up,_paddleball_focus,_paddleball_close_request,_paddleball_full_screen_changed"
  "SHELL:-sEXPORTED_RUNTIME_METHODS=ENV,ccall")

foreach(file index.html paddleball_page.js)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/page/${file} ${PADDLEBALL_SITE}/${file} COPYONLY)
endforeach()
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/desktop/paddleball.svg ${PADDLEBALL_SITE}/paddleball.svg
               COPYONLY)
# The game's licence, and the font's, which the program carries.
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${PADDLEBALL_SITE}/LICENSE COPYONLY)
configure_file(${PROJECT_SOURCE_DIR}/display/COPYING.LGPL-2.1 ${PADDLEBALL_SITE}/COPYING.LGPL-2.1
               COPYONLY)

install(DIRECTORY ${PADDLEBALL_SITE}/ DESTINATION .)
