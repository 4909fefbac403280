/*
 * Tests the Windows console functions by pointing the standard handles at pipes or temporary
 * files, so output and key checks run without a real console. The output tests check that bytes
 * reach a non-console handle unchanged and that clearing and the bell add nothing. The key tests
 * cover the control handler, the close requests it queues, and the bounds of console_key_down.
 * Each helper restores what it changed when it is destroyed.
 */
#include "window/console.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "display/display_link.h"
#include "window/win32/console_control.h"

namespace {

// Every byte value once, then the line break, as print_text hands them over.
std::string all_bytes() {
  std::string bytes;
  // Values 128 to 255 pass through the cast to char, so where char is signed they are stored
  // negative with the same bit pattern; the string is 256 bytes long.
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

// Points a standard handle at another handle for its lifetime.
class StdHandleRedirect {
 public:
  // saved_ is read in the initialiser list, before the body calls SetStdHandle, so the destructor
  // puts back the earlier handle; copying is deleted so it is restored only once.
  StdHandleRedirect(DWORD which, HANDLE target) : which_(which), saved_(GetStdHandle(which)) {
    SetStdHandle(which, target);
  }
  ~StdHandleRedirect() { SetStdHandle(which_, saved_); }
  StdHandleRedirect(const StdHandleRedirect&) = delete;
  StdHandleRedirect& operator=(const StdHandleRedirect&) = delete;

 private:
  DWORD which_;
  HANDLE saved_;
};

// A pipe whose ends are closed at the end of the test.
struct Pipe {
  // The 1 << 16 (65536) byte buffer request lets a test write its few hundred bytes before
  // anything reads, since a full anonymous pipe blocks the writer.
  Pipe() { EXPECT_TRUE(CreatePipe(&read_end, &write_end, nullptr, 1 << 16)); }
  ~Pipe() {
    CloseHandle(read_end);
    CloseHandle(write_end);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  // A failed ASSERT_TRUE here returns only from put, not from the calling test.
  void put(const std::string& bytes) const {
    DWORD written = 0;
    ASSERT_TRUE(
        WriteFile(write_end, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
  }
  DWORD waiting() const {
    DWORD available = 0;
    EXPECT_TRUE(PeekNamedPipe(read_end, nullptr, 0, nullptr, &available, nullptr));
    return available;
  }
  std::string take() const {
    // Sized from what already waits, so an empty pipe reads nothing instead of blocking; resize
    // trims to what ReadFile returned, which stays 0 if the read fails.
    std::string bytes(waiting(), '\0');
    DWORD got = 0;
    if (!bytes.empty())
      ReadFile(read_end, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    bytes.resize(got);
    return bytes;
  }

  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
};

// A file in the temporary folder, deleted at the end of the test.
class TemporaryFile {
 public:
  TemporaryFile() {
    char folder[MAX_PATH];
    char name[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    // With 0 as the unique number, GetTempFileNameA creates the file itself; CREATE_ALWAYS below
    // then opens that file again, emptied.
    GetTempFileNameA(folder, "pbc", 0, name);
    path_ = name;
    handle_ = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                          CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(handle_, INVALID_HANDLE_VALUE);
  }
  ~TemporaryFile() {
    CloseHandle(handle_);
    DeleteFileA(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  HANDLE handle() const { return handle_; }
  std::string contents() const {
    std::string bytes(GetFileSize(handle_, nullptr), '\0');
    DWORD got = 0;
    // Writes through the redirected standard handle leave this same handle's file pointer at the
    // end, so it is rewound before reading.
    SetFilePointer(handle_, 0, nullptr, FILE_BEGIN);
    if (!bytes.empty())
      ReadFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    bytes.resize(got);
    return bytes;
  }

 private:
  std::string path_;
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

bool is_console(HANDLE handle) {
  DWORD mode = 0;
  // GetConsoleMode fails on files and pipes, so this is true only for a console handle.
  return GetConsoleMode(handle, &mode) != 0;
}

TEST(ConsoleOutput, AFileGetsTheBytesUnchanged) {
  TemporaryFile file;
  ASSERT_FALSE(is_console(file.handle()));
  {
    const StdHandleRedirect redirect(STD_OUTPUT_HANDLE, file.handle());
    window::console_write(all_bytes());
    window::console_write("\r\n");
  }
  EXPECT_EQ(file.contents(), all_bytes() + "\r\n");
}

TEST(ConsoleOutput, APipeGetsTheBytesUnchanged) {
  const Pipe pipe;
  {
    const StdHandleRedirect redirect(STD_OUTPUT_HANDLE, pipe.write_end);
    window::console_write("YOU LOST, SUCKER!!!!!!!!!!");
    window::console_write("\r\n");
    window::console_write(all_bytes());
  }
  EXPECT_EQ(pipe.take(), "YOU LOST, SUCKER!!!!!!!!!!\r\n" + all_bytes());
}

TEST(ConsoleOutput, ClearingAFileWritesNothing) {
  TemporaryFile file;
  {
    const StdHandleRedirect redirect(STD_OUTPUT_HANDLE, file.handle());
    window::console_write("before");
    window::console_clear();
  }
  EXPECT_EQ(file.contents(), "before");
}

TEST(ConsoleOutput, TheBellLasts250MsAndWritesNothing) {
  TemporaryFile file;
  const auto start = std::chrono::steady_clock::now();
  {
    const StdHandleRedirect redirect(STD_OUTPUT_HANDLE, file.handle());
    window::console_bell();
  }
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
  EXPECT_EQ(file.contents(), "");
}

// Keeps the exit actions registered while it lives, and the display
// platform as it was.
class ExitActionsKept {
 public:
  ExitActionsKept() : saved_(display::display_platform()) {
    display::DisplayPlatform platform = saved_;
    // Only at_program_end is replaced, so actions are gathered here instead of running at program
    // end. The lambda captures this, which is why copying is deleted and the destructor restores
    // the saved platform.
    platform.at_program_end = [this](std::function<void()> action) {
      actions.push_back(std::move(action));
    };
    display::set_display_platform(platform);
  }
  ~ExitActionsKept() { display::set_display_platform(saved_); }
  ExitActionsKept(const ExitActionsKept&) = delete;
  ExitActionsKept& operator=(const ExitActionsKept&) = delete;

  std::vector<std::function<void()>> actions;

 private:
  display::DisplayPlatform saved_;
};

// Whether the console control handler is installed; asking leaves it so.
bool control_handler_installed() {
  // Removing fails when the handler was never added, so success proves it was installed; it is
  // then added back so the probe changes nothing.
  if (!SetConsoleCtrlHandler(window::on_console_control_event, FALSE)) return false;
  SetConsoleCtrlHandler(window::on_console_control_event, TRUE);
  return true;
}

TEST(ConsoleKeys, TheFirstKeyCheckInstallsTheControlHandlerAndAnExitActionRemovingIt) {
  // The handler is installed once per process, so after an earlier key check in the same run this
  // cannot be observed.
  if (control_handler_installed()) GTEST_SKIP() << "an earlier key check installed it";
  const Pipe input;
  const StdHandleRedirect redirect(STD_INPUT_HANDLE, input.read_end);
  ExitActionsKept exit;
  window::console_key_check();
  EXPECT_TRUE(control_handler_installed());
  ASSERT_EQ(exit.actions.size(), 1u);
  exit.actions[0]();
  EXPECT_FALSE(control_handler_installed());
  window::console_key_check();
  EXPECT_EQ(exit.actions.size(), 1u);  // only the first check installs it
}

TEST(ConsoleKeys, RedirectedInputIsNeverRead) {
  const Pipe input;
  input.put("abc\r\n");
  const StdHandleRedirect redirect(STD_INPUT_HANDLE, input.read_end);
  window::enable_console_interrupts();
  EXPECT_FALSE(window::console_key_check());
  EXPECT_FALSE(window::console_key_check());
  EXPECT_EQ(input.waiting(), 5u);
}

TEST(ConsoleKeys, ClosingTheConsoleQueuesTheCloseRequestInterruptsQueueNothing) {
  const Pipe input;
  const StdHandleRedirect redirect(STD_INPUT_HANDLE, input.read_end);
  window::console_key_check();  // clears whatever an earlier test left
  for (const DWORD interrupt : {DWORD{CTRL_C_EVENT}, DWORD{CTRL_BREAK_EVENT}}) {
    // Ctrl+C and Ctrl+Break make the handler return false and leave no request for the next key
    // check.
    EXPECT_FALSE(window::on_console_control_event(interrupt)) << interrupt;
    EXPECT_FALSE(window::console_key_check()) << interrupt;
  }
  for (const DWORD close :
       {DWORD{CTRL_CLOSE_EVENT}, DWORD{CTRL_LOGOFF_EVENT}, DWORD{CTRL_SHUTDOWN_EVENT}}) {
    // Close, logoff and shutdown make the handler return true and queue one request: the first key
    // check reports it, the second finds it consumed.
    EXPECT_TRUE(window::on_console_control_event(close)) << close;
    EXPECT_TRUE(window::console_key_check()) << close;
    EXPECT_FALSE(window::console_key_check()) << close;
  }
  EXPECT_EQ(input.waiting(), 0u);
}

TEST(ConsoleKeys, HeldKeysOutsideTheScancodesAreNeverDown) {
  // -2147483647 - 1 spells the lowest int, since 2147483648 does not fit in int; -1 and 128 sit
  // just outside 0 to 127.
  for (const int scancode : {-1, 128, -2147483647 - 1, 2147483647}) {
    EXPECT_EQ(window::console_key_down(scancode), 0) << scancode;
  }
}

}  // namespace
