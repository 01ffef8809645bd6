#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Controls/ControlFixture.h"
#include "Daxo/Graphics/Image.h"
#include "Game/SMediaObject.h"
#include "common/BmpWriter.h"

namespace OrvaneTest {

// One picture quad as the recording driver saw it, in logical pixels (the display's scale is 1).
struct DrawnQuad {
  std::string name;
  double x, y, w, h, sx, sy, sw, sh;
};

// The control fixture with a media store, engine images written as resources and pictures of any
// size. Controls live in the test bodies, so that they go before the game does.
class ControlsFixture : public ControlFixture {
 protected:
  void SetUp() override {
    ControlFixture::SetUp();
    game->mediaStore.Init(game.get());
    game->mediaStore.imageCount = 1;  // index 0 stays empty
    game->ResetClock();
    driver->ClearCalls();
  }

  // An engine image of that size as the resource `id`, one colour.
  void AddImageResource(const std::string& id, int width, int height) {
    OrvaneTools::RgbaImage picture(width, height);
    for (size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = 200;
    std::vector<uint8_t> bmp = OrvaneTools::BmpWriter::Write(picture, 32);
    const std::filesystem::path file = fonts.dir / (id + ".bmp");
    std::filesystem::create_directories(file.parent_path());
    fonts.dir.WriteFile(id + ".bmp", std::string(bmp.begin(), bmp.end()));
  }

  // A picture of that size (an engine image in memory) that the test owns.
  SMediaObject* LoosePicture(int width, int height) {
    loose.push_back(std::make_unique<SMediaObject>());
    loose.back()->image = MakeImage(width, height);
    return loose.back().get();
  }

  // A named picture of that size in the media store, which owns it.
  SMediaObject* StorePicture(const char* name, int width, int height) {
    auto* picture = new SMediaObject;
    picture->name = name;
    picture->image = MakeImage(width, height);
    SMediaStore& store = game->mediaStore;
    picture->tableIndex = store.imageCount;
    store.images[store.imageCount] = picture;
    ++store.imageCount;
    return picture;
  }

  // A picture for a slot of the game's control pictures, which the shutdown frees.
  SMediaObject* ControlPicture(int width, int height) {
    auto* picture = new SMediaObject;
    picture->image = MakeImage(width, height);
    return picture;
  }

  const Daxo::Image* MakeImage(int width, int height) {
    images.push_back(std::make_unique<Daxo::Image>());
    Daxo::Image& image = *images.back();
    image.format = Daxo::kImageBgra8;
    image.width = image.storedWidth = width;
    image.height = image.storedHeight = height;
    image.pixels.assign(size_t(width) * size_t(height) * 4, 255);
    return &image;
  }

  // Every picture quad drawn since the last ClearCalls.
  std::vector<DrawnQuad> Quads() const {
    std::vector<DrawnQuad> quads;
    for (const auto& call : driver->Calls()) {
      if (call.name.rfind("DrawQuad", 0) != 0) continue;
      const auto& n = call.numbers;
      quads.push_back({call.name, n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]});
    }
    return quads;
  }

  // Every text line drawn since the last ClearCalls, with its position.
  std::vector<const DisplayDriverRecording::Call*> Texts() const {
    std::vector<const DisplayDriverRecording::Call*> texts;
    for (const auto& call : driver->Calls())
      if (call.name == "DrawText" && !call.text.empty()) texts.push_back(&call);
    return texts;
  }

  void AdvanceClock(uint32_t ms) {
    FakeClock::now += ms;
    game->TickClock();
  }

  std::vector<std::unique_ptr<Daxo::Image>> images;
  std::vector<std::unique_ptr<SMediaObject>> loose;
};

inline void PrintTo(const DrawnQuad& q, std::ostream* os) {
  *os << q.name << " " << q.x << " " << q.y << " " << q.w << " " << q.h << " src " << q.sx << " " << q.sy
      << " " << q.sw << " " << q.sh;
}

}  // namespace OrvaneTest
