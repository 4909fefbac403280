# The browser's own tests: the page's keys and events under Node, and the
# site in headless Chromium.
paddleball_game_test(web_window_tests
  window/web/dom_keys_test.cpp
  window/web/page_input_test.cpp
)

# The picture the canvas must show at the ending, written under Node.
add_executable(web_ending_picture e2e/ending_picture.cpp)
target_link_libraries(web_ending_picture PRIVATE paddleball_display)
target_link_options(web_ending_picture PRIVATE -sNODERAWFS=1)

# Each run serves the site on a free port and drives its own Chromium with
# puppeteer-core (tests/web/package.json; `npm ci` there installs it). One at a
# time: the runs time the game's ending.
function(paddleball_browser_test name scenario)
  add_test(NAME ${name}
    COMMAND node ${CMAKE_CURRENT_SOURCE_DIR}/web/e2e.mjs ${scenario} ${CMAKE_BINARY_DIR}/site
            $<TARGET_FILE:web_ending_picture> ${ARGN})
  set_tests_properties(${name} PROPERTIES TIMEOUT 180 LABELS e2e RESOURCE_LOCK chromium)
endfunction()

paddleball_browser_test(e2e_web_ending ending)
paddleball_browser_test(e2e_web_ending_gdi ending ?QZGFX=gdi)
paddleball_browser_test(e2e_web_backend_null null_backend ?QZGFX=null)
paddleball_browser_test(e2e_web_keys keys)
paddleball_browser_test(e2e_web_keys_gdi keys ?QZGFX=gdi)
paddleball_browser_test(e2e_web_key_press key_press)
paddleball_browser_test(e2e_web_modifier_alone modifier_alone)
paddleball_browser_test(e2e_web_close_control close_control)
paddleball_browser_test(e2e_web_focus_lost focus_lost)
paddleball_browser_test(e2e_web_focus_lost_gdi focus_lost ?QZGFX=gdi)
paddleball_browser_test(e2e_web_alt_enter_directx alt_enter_directx)
paddleball_browser_test(e2e_web_alt_enter_gdi alt_enter_gdi ?QZGFX=gdi)
paddleball_browser_test(e2e_web_no_isolation no_isolation)
paddleball_browser_test(e2e_web_no_scrolling no_scrolling)

# The zip as a static host gets it: its contents and size, and the unpacked
# site played to its ending.
add_test(NAME e2e_web_zip
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/web/zip_test.sh ${CMAKE_BINARY_DIR} ${PROJECT_VERSION}
          $<TARGET_FILE:web_ending_picture>)
set_tests_properties(e2e_web_zip PROPERTIES TIMEOUT 180 LABELS e2e RESOURCE_LOCK chromium)
