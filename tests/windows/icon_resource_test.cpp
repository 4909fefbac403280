// The program's icon resource as the window loads it: found by its name in the
// program, 32 by 32 pixels, the yellow ball opaque on a transparent square.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

constexpr int ICON_SIZE_PX = 32;
constexpr std::uint32_t RGB_MASK = 0xFFFFFF;
constexpr std::uint32_t BALL_YELLOW = 0xFFFF55;

// The pixels of a bitmap as 0x00RRGGBB, top row first.
std::vector<std::uint32_t> rgb_pixels(HBITMAP bitmap) {
  BITMAP size{};
  GetObject(bitmap, sizeof size, &size);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = size.bmWidth;
  info.bmiHeader.biHeight = -size.bmHeight;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size.bmWidth) * size.bmHeight);
  HDC context = CreateCompatibleDC(nullptr);
  const int rows = GetDIBits(context, bitmap, 0, static_cast<UINT>(size.bmHeight), pixels.data(),
                             &info, DIB_RGB_COLORS);
  DeleteDC(context);
  EXPECT_EQ(rows, size.bmHeight);
  for (std::uint32_t& pixel : pixels) pixel &= RGB_MASK;
  return pixels;
}

class IconResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    icon_ = LoadIconA(GetModuleHandleA(nullptr), "QZ_PROGRAM_ICON");
    ASSERT_NE(icon_, nullptr) << "no icon resource QZ_PROGRAM_ICON in the program";
    ASSERT_TRUE(GetIconInfo(icon_, &parts_));
  }
  void TearDown() override {
    if (parts_.hbmColor != nullptr) DeleteObject(parts_.hbmColor);
    if (parts_.hbmMask != nullptr) DeleteObject(parts_.hbmMask);
  }

  HICON icon_ = nullptr;
  ICONINFO parts_{};
};

TEST_F(IconResourceTest, IsAColourIconOfThirtyTwoPixels) {
  EXPECT_TRUE(parts_.fIcon);
  ASSERT_NE(parts_.hbmColor, nullptr);
  BITMAP colour{};
  ASSERT_NE(GetObject(parts_.hbmColor, sizeof colour, &colour), 0);
  EXPECT_EQ(colour.bmWidth, ICON_SIZE_PX);
  EXPECT_EQ(colour.bmHeight, ICON_SIZE_PX);
}

// The ball fills the square to its edges: the centre and the middle of each
// edge are yellow and shown, the corners are outside it and see-through.
TEST_F(IconResourceTest, ShowsTheYellowBallOnATransparentSquare) {
  ASSERT_NE(parts_.hbmColor, nullptr);
  const std::vector<std::uint32_t> colours = rgb_pixels(parts_.hbmColor);
  const std::vector<std::uint32_t> mask = rgb_pixels(parts_.hbmMask);
  ASSERT_EQ(colours.size(), std::size_t{ICON_SIZE_PX * ICON_SIZE_PX});
  ASSERT_EQ(mask.size(), colours.size());
  const auto at = [](int x, int y) { return static_cast<std::size_t>(y * ICON_SIZE_PX + x); };
  const int last = ICON_SIZE_PX - 1;
  const int middle = ICON_SIZE_PX / 2;

  for (const auto& [x, y] : {std::pair{middle, middle}, std::pair{middle, 0}, std::pair{0, middle},
                             std::pair{last, middle}, std::pair{middle, last}}) {
    SCOPED_TRACE(testing::Message() << "inside, at " << x << "," << y);
    EXPECT_EQ(colours[at(x, y)], BALL_YELLOW);
    EXPECT_EQ(mask[at(x, y)], 0u) << "an opaque pixel has its mask bit clear";
  }
  for (const auto& [x, y] :
       {std::pair{0, 0}, std::pair{last, 0}, std::pair{0, last}, std::pair{last, last}}) {
    SCOPED_TRACE(testing::Message() << "outside, at " << x << "," << y);
    EXPECT_EQ(mask[at(x, y)], RGB_MASK) << "a transparent pixel has its mask bit set";
  }
}

}  // namespace
