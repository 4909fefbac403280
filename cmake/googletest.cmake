# GoogleTest as GTest::gtest and GTest::gtest_main. Debian's GoogleTest
# libraries are Linux ones: for Windows and for the browser, its sources
# (Debian's googletest package, /usr/src/googletest) are built here with the
# same compiler.
if(CMAKE_CROSSCOMPILING)
  set(PADDLEBALL_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${PADDLEBALL_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
else()
  find_package(GTest REQUIRED)
endif()
