// The reader on the sample data at 1920 x 1080, through the OpenGL driver offscreen: BookPageFrame
// is a frame with a book page open over the character sheet, EmptyFrame a frame of the same game with
// nothing drawn (each ends with a 1 x 1 capture read, which waits for the GL to finish). SetText40Pages
// fills the reader with a text of 40 pages, as opening a long book does.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "BenchFrames.h"
#include "BenchGame.h"
#include "Core/SFont.h"
#include "Dialogs/SDialogItemRead.h"
#include "Display/Display.h"
#include "Display/Driver/DisplayDriver.h"
#include "Game/SGame.h"
#include "States/SStateInventory.h"

namespace {

struct Reading : BenchGame {
  SDialogItemRead* reader = nullptr;
  std::string longText;
  int32_t pages = 0;

  Reading() : BenchGame("bench_reading") {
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
  Get().EmptyFrames(state);
}
BENCHMARK(EmptyFrame)->Apply(BenchFrames::Frame);

void BookPageFrame(benchmark::State& state) {
  Reading& r = Get();
  BenchFrames::Measure(state, [&] {
    r.game->Render();
    r.Finish();
  });
}
BENCHMARK(BookPageFrame)->Apply(BenchFrames::Frame);

void SetText40Pages(benchmark::State& state) {
  Reading& r = Get();
  for (auto _ : state) r.reader->SetText("Le conte du meunier", r.longText.c_str());
  state.counters["pages"] = r.pages;
}
BENCHMARK(SetText40Pages)->Unit(benchmark::kMillisecond);

}  // namespace
