/*
 * Gives driver tests a fresh 64 x 48 window and a GL driver with its scene already begun, and lets
 * them check drawn pixels by value. A test draws, calls ReadBack, then looks at that copy through
 * Pixel; later drawing shows only after another ReadBack.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <memory>
#include <ostream>
#include <vector>

#include "Display/Driver/DisplayDriverGL.h"
#include "Platform/Window/Window.h"

namespace OrvaneTest {

struct Rgba {
  uint8_t r, g, b, a;
  bool operator==(const Rgba& o) const = default;
};

// gtest prints failures through this; without the casts a uint8_t would come out as a character.
inline void PrintTo(const Rgba& c, std::ostream* os) {
  *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

// An offscreen window with a GL driver on it, and the back buffer read back as RGBA.
class DriverGLFixture : public ::testing::Test {
 protected:
  static constexpr int32_t kWidth = 64;
  static constexpr int32_t kHeight = 48;

  void SetUp() override {
    window_ = std::make_unique<Platform::Window>("test", kWidth, kHeight, Platform::Window::kWindowed);
    driver_ = std::make_unique<DisplayDriverGL>(nullptr);
    driver_->CreateDeviceOnWindow(window_.get(), false);
    ASSERT_TRUE(driver_->BeginScene());
  }

  void TearDown() override {
    // The driver was created on the window, so it goes first.
    driver_.reset();
    window_.reset();
  }

  void ReadBack() {
    int32_t w = 0;
    int32_t h = 0;
    driver_->ReadBackBuffer(pixels_, &w, &h);
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);
  }

  // Needs a ReadBack first, as pixels_ starts empty. Four bytes a pixel, row by row: Pixel(3, 1)
  // starts at (64 + 3) * 4 = 268.
  Rgba Pixel(int32_t x, int32_t y) const {
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * kWidth + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }

  // A texture of 32-bit BGRA texels (with or without alpha) through the image cache.
  TextureHandle ImageTexture(const std::vector<uint32_t>& argb, int32_t width, int32_t height, bool alpha) {
    // The stored vector's address is the cache key below. A list does not move its elements, so
    // earlier keys stay distinct as more are added.
    images_.push_back(argb);
    DisplayDriverGL::ImageData data{alpha ? 2 : 1,
                                    width,
                                    height,
                                    1,
                                    reinterpret_cast<const uint8_t*>(images_.back().data()),
                                    images_.back().size() * 4,
                                    "test"};
    TextureHandle handle = nullptr;
    driver_->GetImageDataTexture(&handle, &images_.back(), data);
    return handle;
  }

  std::unique_ptr<Platform::Window> window_;
  std::unique_ptr<DisplayDriverGL> driver_;
  std::vector<uint8_t> pixels_;
  std::list<std::vector<uint32_t>> images_;
};

}  // namespace OrvaneTest
