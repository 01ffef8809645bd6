// The reader on the sample data at 1920 x 1080, through the OpenGL driver offscreen: BookPageFrame
// is a frame with a book page open over the character sheet, EmptyFrame a frame of the same game with
// nothing drawn (each ends with a 1 x 1 capture read, which waits for the GL to finish). SetText40Pages
// fills the reader with a text of 40 pages, as opening a long book does.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Core/SFont.h"
#include "Dialogs/SDialogItemRead.h"
#include "Display/Display.h"
#include "Display/Driver/DisplayDriver.h"
#include "Game/SGame.h"
#include "States/SStateInventory.h"
#include "common/PlayDriver.h"
#include "common/PlayScript.h"

namespace {

struct Reading {
  std::unique_ptr<OrvaneTools::PlayDriver> driver;
  SGame* game = nullptr;
  Display* display = nullptr;
  SDialogItemRead* reader = nullptr;
  std::string longText;
  int32_t pages = 0;

  Reading() {
    OrvaneTools::PlayDriver::Options options;
    options.data = std::string(ORVANE_BINARY_DIR) + "/sampledata-out";
    driver = std::make_unique<OrvaneTools::PlayDriver>(options);
    driver->Start();
    OrvaneTools::PlayScript script;
    std::string error;
    // A new game as a player starts it, the welcome read.
    if (!script.Parse("newgame\nwait 10\nkey Return\nwait 5\n", "bench", &error) ||
        !driver->Run(script, &error)) {
      std::fprintf(stderr, "bench_reading: %s\n", error.c_str());
      std::abort();
    }
    game = driver->game();
    game->preferences.fpsLimitIsEnabled = false;
    display = game->display.get();
    display->driver->CreateCaptureSurfaces(1, 1, 3);

    // The character sheet with a book open over it, as reading one from the bag shows it.
    SStateInventory& sheet = *game->stateInventory;
    sheet.Open(true, nullptr, nullptr, nullptr);
    sheet.x = 0;
    sheet.y = 0;
    sheet.width = game->logicalWidth;
    sheet.height = game->logicalHeight;
    sheet.mode = SStateInventory::kModeCharacter;
    game->currentState = &sheet;
    reader = &sheet.itemReadDialog;
    reader->Attach(game);
    reader->kind = SDialogItemRead::kKindBook;
    reader->Open();
    reader->parent = &sheet;
    sheet.modalChild = reader;

    // Lines of words, as many as 40 pages hold beside the title and the blank line after it.
    const int32_t lines = 40 * (reader->textPanel.height / game->font->GetLineHeight()) - 2;
    for (int32_t i = 0; i < lines; ++i)
      longText += (i == 0 ? "" : "\r") + std::string("Le meunier ouvrit les vannes et la roue tourna.");
    reader->SetText("Le conte du meunier", longText.c_str());
    pages = reader->textPanel.PageCount();
    driver->RunFrames(5);
  }

  void Finish() {
    CaptureLock lock{};
    display->driver->LockCapture(&lock, 0, 0, 1, 1);
    benchmark::DoNotOptimize(lock.pixels);
    display->driver->UnlockCapture();
  }
};

Reading& Get() {
  static Reading* reading = new Reading;  // lives until the process ends
  return *reading;
}

void EmptyFrame(benchmark::State& state) {
  Reading& r = Get();
  for (auto _ : state) {
    if (r.display->BeginFrame()) r.display->EndFrame();
    r.Finish();
  }
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMillisecond);

void BookPageFrame(benchmark::State& state) {
  Reading& r = Get();
  for (auto _ : state) {
    r.game->Render();
    r.Finish();
  }
}
BENCHMARK(BookPageFrame)->Unit(benchmark::kMillisecond);

void SetText40Pages(benchmark::State& state) {
  Reading& r = Get();
  for (auto _ : state) r.reader->SetText("Le conte du meunier", r.longText.c_str());
  state.counters["pages"] = r.pages;
}
BENCHMARK(SetText40Pages)->Unit(benchmark::kMillisecond);

}  // namespace
