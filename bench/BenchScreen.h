#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>

#include "BenchFrames.h"
#include "Display/Display.h"
#include "Display/Driver/DisplayDriverGL.h"
#include "common/OffscreenDisplay.h"

// What the frame benchmarks draw on: an offscreen window with a Display and its OpenGL driver, and a
// 1 x 1 capture surface. Finish ends a frame with a capture read, which waits for the GL to finish, so
// that a figure is a whole frame.
class BenchScreen {
 public:
  BenchScreen(int32_t width, int32_t height) {
    // A renderer named in the environment is kept, to compare with.
    OrvaneTools::PinSoftwareRenderer(OrvaneTools::Overwrite::kNo, OrvaneTools::Overwrite::kNo);
    screen_.emplace("bench", width, height);
    display = &screen_->display();
    driver = &screen_->driver();
    driver->CreateCaptureSurfaces(1, 1, 3);
    BenchFrames::EndOnTerminate();
  }

  void Finish() {
    driver->EndScene();
    driver->Present();
    CaptureLock lock{};
    driver->LockCapture(&lock, 0, 0, 1, 1);
    benchmark::DoNotOptimize(lock.pixels);
    driver->UnlockCapture();
  }

  Display* display = nullptr;
  DisplayDriverGL* driver = nullptr;

 private:
  std::optional<OrvaneTools::OffscreenDisplay> screen_;
};
