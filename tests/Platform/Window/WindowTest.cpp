#include "Platform/Window/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "Daxo/Graphics/Image.h"
#include "Daxo/Memory/FatalError.h"
#include "Platform/ErrorBox.h"
#include "support/WaitUntil.h"

namespace {

TEST(WindowTest, GivesCoreContextThatSurvivesWindowRecreation) {
  auto first = std::make_unique<Platform::Window>("first", 64, 48, Platform::Window::kWindowed);
  ASSERT_TRUE(first->MakeContextCurrent());
  int32_t major = 0;
  int32_t minor = 0;
  Platform::Window::GetContextVersion(&major, &minor);
  EXPECT_GE(major * 10 + minor, 33);
  EXPECT_TRUE(epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc"));

  int32_t w = 0;
  int32_t h = 0;
  first->GetDrawableSize(&w, &h);
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 48);

  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  first.reset();

  Platform::Window second("second", 32, 16, Platform::Window::kWindowed);
  ASSERT_TRUE(second.MakeContextCurrent());
  EXPECT_TRUE(glIsTexture(texture));
  second.GetDrawableSize(&w, &h);
  EXPECT_EQ(w, 32);
  EXPECT_EQ(h, 16);
  glDeleteTextures(1, &texture);
  second.SwapBuffers();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(WindowTest, ListsModesOfThirtyTwoBitColour) {
  using Listed = Platform::Window::ListedMode;
  const std::vector<Listed> display = {
      {{1920, 1080, 60}, 4}, {{1920, 1080, 60}, 2}, {{1280, 720, 75}, 3},
      {{1280, 720, 60}, 4},  {{800, 600, 60}, 1},   {{640, 480, 60}, 4},
  };
  Platform::Window::SetListedModesOverride(&display);
  std::vector<Platform::WindowMode> modes{{1, 2, 3}};
  Platform::Window::ListDisplayModes(modes);
  Platform::Window::SetListedModesOverride(nullptr);
  ASSERT_EQ(modes.size(), 3u);
  const uint32_t expected[3][3] = {{1920, 1080, 60}, {1280, 720, 60}, {640, 480, 60}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(modes[i].width, expected[i][0]);
    EXPECT_EQ(modes[i].height, expected[i][1]);
    EXPECT_EQ(modes[i].refreshRate, expected[i][2]);
  }
}

// A closed terminal or SIGQUIT ends the game through its quit request, as SIGTERM does, so that it
// shuts down in order instead of dying on the spot.
TEST(WindowTest, HangUpAndQuitSignalsBecomeTheQuitRequest) {
  // A signal the process inherited as ignored (nohup, or a background job's SIGQUIT) stays ignored.
  auto inheritedIgnore = [](int number) {
    struct sigaction current {};
    return sigaction(number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
  };
  const bool ignored[] = {inheritedIgnore(SIGHUP), inheritedIgnore(SIGQUIT), false};
  Platform::Window window("signals", 32, 32, Platform::Window::kWindowed);
  std::vector<Platform::WindowEvent> events;
  window.PollEvents(events);
  const int numbers[] = {SIGHUP, SIGQUIT, SIGTERM};
  for (int i = 0; i < 3; ++i) {
    const int number = numbers[i];
    SCOPED_TRACE(number);
    if (ignored[i]) continue;
    ASSERT_EQ(raise(number), 0);
    // The signal is handled before raise returns, and the next drain of events turns it into the quit
    // request.
    events.clear();
    window.PollEvents(events);
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const Platform::WindowEvent& event) {
      return event.kind == Platform::WindowEvent::Kind::kQuit;
    }));
  }
}

// The fatal box shows over the desktop: a game in exclusive full screen leaves it first, when the
// display says so and the report comes from the window's own thread.
TEST(WindowTest, AFullScreenGameStepsAsideForTheFatalBox) {
  Platform::Window window("full screen", 64, 48, Platform::Window::kPopup | Platform::Window::kTopmost);
  auto fullScreen = [&] { return (SDL_GetWindowFlags(window.GetSdlWindow()) & SDL_WINDOW_FULLSCREEN) != 0; };
  ASSERT_TRUE(fullScreen());
  Platform::ErrorBox::MakeRoom();
  EXPECT_TRUE(fullScreen()) << "not without the display's word";
  Daxo::useErrorDesktop = true;
  std::thread other(&Platform::ErrorBox::MakeRoom);
  other.join();
  EXPECT_TRUE(fullScreen()) << "another thread leaves the window alone";
  Platform::ErrorBox::MakeRoom();
  Daxo::useErrorDesktop = false;
  EXPECT_FALSE(fullScreen());
}

// A report on another thread (the sound's feeder) has the window's thread step aside when it drains its
// events. A window's thread held up elsewhere does not hold the report up for good: it steps aside
// when it comes, the box already shown.
TEST(WindowTest, AReportOnAnotherThreadHasTheWindowsThreadStepAside) {
  Daxo::useErrorDesktop = true;
  std::vector<Platform::WindowEvent> events;
  for (const bool heldUp : {false, true}) {
    SCOPED_TRACE(heldUp ? "window's thread held up" : "window's thread running");
    // The report's wait for the window's thread: none at all for the thread that is held up, and one
    // that only a hang outlasts for the running thread, however slowly the machine schedules it. A
    // window's thread that never steps aside then fails the test at that limit.
    Platform::Window::SetStepAsideWaitOverride(heldUp ? std::chrono::milliseconds(0)
                                                      : std::chrono::milliseconds(OrvaneTest::kHangLimit));
    Platform::Window window("full screen", 64, 48, Platform::Window::kPopup | Platform::Window::kTopmost);
    auto fullScreen = [&] {
      return (SDL_GetWindowFlags(window.GetSdlWindow()) & SDL_WINDOW_FULLSCREEN) != 0;
    };
    ASSERT_TRUE(fullScreen());
    std::atomic<bool> reported{false};
    std::thread reporter([&] {
      Platform::ErrorBox::MakeRoom();
      reported = true;
    });
    if (heldUp) {
      reporter.join();
      EXPECT_TRUE(fullScreen()) << "only the window's own thread moves it";
    } else {
      while (!reported) {
        window.PollEvents(events);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      reporter.join();
      EXPECT_FALSE(fullScreen()) << "stepped aside before the box";
    }
    window.PollEvents(events);
    EXPECT_FALSE(fullScreen());
  }
  Platform::Window::SetStepAsideWaitOverride(std::chrono::milliseconds(-1));
  Daxo::useErrorDesktop = false;
}

// The icon and the pointer take pictures of 32-bit pixels; any other kind leaves the desktop's own.
TEST(WindowTest, IconAndPointerTakeThirtyTwoBitPictures) {
  Platform::Window window("icon", 32, 32, Platform::Window::kWindowed);
  // A 16 x 16 picture of a format with that many bytes of pixels.
  auto fill = [](Daxo::Image& image, int32_t format, size_t bytes) {
    image.format = format;
    image.width = image.storedWidth = 16;
    image.height = image.storedHeight = 16;
    image.pixels.assign(bytes, 0x80);
  };
  struct Case {
    int32_t format;
    size_t bytes;
    bool taken;
  } cases[] = {
      {Daxo::kImageBgra8, 16 * 16 * 4, true}, {Daxo::kImageBgrx8, 16 * 16 * 4, true},
      {Daxo::kImageDxt1, 16 * 16 / 2, false}, {Daxo::kImageGray8, 16 * 16, false},
      {Daxo::kImageBgra8, 16 * 4, false},  // fewer pixels than its size
  };
  for (const Case& c : cases) {
    Daxo::Image image;
    fill(image, c.format, c.bytes);
    EXPECT_EQ(window.SetIcon(image), c.taken) << c.format << " " << c.bytes;
    // The offscreen display has no pointer at all (the desktop tests look at the real one): only the
    // refusals show here.
    if (!c.taken) EXPECT_FALSE(Platform::Window::SetCursor(image, 0, 0)) << c.format << " " << c.bytes;
  }
}

}  // namespace
