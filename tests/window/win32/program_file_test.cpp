/*
 * Checks that program_file_path gives the running program's executable as an absolute drive-letter
 * path to an existing file, and that its title matches the one derived from argv[0].
 */
#include "window/program_file.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>

#include "window/placement.h"

namespace {

TEST(ProgramFile, IsTheRunningProgramsExeByItsFullPath) {
  const std::string path = window::program_file_path();
  ASSERT_GE(path.size(), 7u);
  EXPECT_EQ(path[1], ':') << path;
  EXPECT_EQ(path[2], '\\') << path;
  EXPECT_EQ(path.substr(path.size() - 4), ".exe");
  const DWORD attributes = GetFileAttributesA(path.c_str());
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES) << path;
  EXPECT_FALSE(attributes & FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(window::title_from_path(path), window::title_from_path(__argv[0]));
}

}  // namespace
