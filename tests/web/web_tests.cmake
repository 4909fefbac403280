# The browser's own tests: the page's keys and events under Node.
paddleball_game_test(web_window_tests
  window/web/dom_keys_test.cpp
  window/web/page_input_test.cpp
)
