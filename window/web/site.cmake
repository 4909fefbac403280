# The site, in site/ of the build folder: the page and its script, the
# program as WebAssembly with its loader and its worker script, and the four
# pictures packed into the program's file system at its current folder; the
# licences beside them.
# Included by game/CMakeLists.txt for the program; `cpack -G ZIP` zips the
# site. The benchmark's site (bench/web/) is made the same way.

# Makes a program of the browser build into folder: the four pictures
# preloaded at /, and the functions and runtime methods the page's script
# calls: the program's entry, the functions through which it hands over what
# it saw, the program's environment and ccall.
set_property(GLOBAL PROPERTY PADDLEBALL_PICTURES ${PADDLEBALL_PICTURES})
function(paddleball_web_program target folder)
  get_property(pictures GLOBAL PROPERTY PADDLEBALL_PICTURES)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${folder} SUFFIX .js)
  foreach(picture IN LISTS pictures)
    target_link_options(${target} PRIVATE
      "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/game/pictures/${picture}@/${picture}")
  endforeach()
  list(TRANSFORM pictures PREPEND ${PROJECT_SOURCE_DIR}/game/pictures/
       OUTPUT_VARIABLE preloaded)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${preloaded})
  target_link_options(${target} PRIVATE
    "SHELL:-sEXPORTED_FUNCTIONS=_main,_paddleball_key_down,_paddleball_key_up,_paddleball_focus,_paddleball_close_request,_paddleball_full_screen_changed"
    "SHELL:-sEXPORTED_RUNTIME_METHODS=ENV,ccall")
  configure_file(${PROJECT_SOURCE_DIR}/window/web/page/paddleball_page.js
                 ${folder}/paddleball_page.js COPYONLY)
  configure_file(${PROJECT_SOURCE_DIR}/game/desktop/paddleball.svg ${folder}/paddleball.svg
                 COPYONLY)
endfunction()

set(PADDLEBALL_SITE ${CMAKE_BINARY_DIR}/site)
paddleball_web_program(paddleball ${PADDLEBALL_SITE})
configure_file(${CMAKE_CURRENT_LIST_DIR}/page/index.html ${PADDLEBALL_SITE}/index.html COPYONLY)
# The game's licence, and the font's, which the program carries.
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${PADDLEBALL_SITE}/LICENSE COPYONLY)
configure_file(${PROJECT_SOURCE_DIR}/display/COPYING.LGPL-2.1 ${PADDLEBALL_SITE}/COPYING.LGPL-2.1
               COPYONLY)

install(DIRECTORY ${PADDLEBALL_SITE}/ DESTINATION .)
