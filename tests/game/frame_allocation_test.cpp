// The game's frames allocate nothing: a whole game on the null back-end, with
// no key held and with both cursor keys held in every frame, counts the
// allocations made through operator new from the first frame's key poll to
// the ending. This program replaces the global operator new to count them.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>

#include "display/screen.h"
#include "game/facility_operations.h"
#include "game/game.h"
#include "tests/game/recording_operations.h"
#include "window/null_backend.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
int* volatile kept_allocation = nullptr;

}  // namespace

void* operator new(std::size_t size) {
  if (counting) ++allocations;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
  std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}

namespace {

// The game on the facility, counting from its first key poll (the first
// frame) until it clears the screen for its ending. Waits take no time.
class CountingGame : public game::FacilityOperations {
 public:
  explicit CountingGame(bool keys_held) : keys_held_(keys_held) {}
  int key_down(int scancode) override {
    counting = true;
    ++polls;
    const int down = game::FacilityOperations::key_down(scancode);
    return keys_held_ ? 1 : down;
  }
  void clear_screen() override {
    counting = false;
    game::FacilityOperations::clear_screen();
  }
  void sleep_ms(int) override {}
  [[noreturn]] void end_program(int code) override { throw testing_support::GameEnded{code}; }

  long polls = 0;

 private:
  bool keys_held_;
};

class FrameAllocations : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(PADDLEBALL_PICTURES_DIR);
    display::DisplayPlatform platform;
    platform.start_display = [](const display::DisplayRequest&, display::ScreenRecord&) {
      return std::make_unique<window::NullLink>();
    };
    display::set_display_platform(std::move(platform));
    allocations = 0;
  }
  void TearDown() override {
    counting = false;
    display::close_screen();
    display::set_display_platform({});
    std::filesystem::current_path(previous_);
  }
  std::filesystem::path previous_;
};

TEST(FrameAllocationCount, CountsWhatOperatorNewMakes) {
  allocations = 0;
  counting = true;
  auto made = std::make_unique<int>(1);
  counting = false;
  kept_allocation = made.get();  // used, so the allocation stays
  EXPECT_EQ(allocations, 1);
}

TEST_P(FrameAllocations, NoneFromTheFirstFrameToTheEnding) {
  CountingGame operations(GetParam());
  game::Game paddleball(operations);
  try {
    paddleball.run();
  } catch (const testing_support::GameEnded& ended) {
    EXPECT_EQ(ended.code, 0);
  }
  EXPECT_EQ(operations.polls, 2 * 24206);  // two polls in each frame of the whole game
  EXPECT_EQ(allocations, 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, FrameAllocations, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "BothHeld" : "NoneHeld"; });

}  // namespace
