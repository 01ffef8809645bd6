#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Controls/ControlFixture.h"
#include "Core/PdbRecord.h"
#include "Daxo/Graphics/Image.h"
#include "Game/SMediaObject.h"
#include "Game/SMediaStore.h"
#include "Game/SRawBitmap.h"
#include "common/BmpWriter.h"
#include "common/RawBitmapWriter.h"
#include "support/TempDir.h"

namespace OrvaneTest {

// One picture quad as the recording driver saw it, in logical pixels (the display's scale is 1).
struct DrawnQuad {
  std::string name;
  double x, y, w, h, sx, sy, sw, sh;
};

// Writes a picture as the engine image resource `id` (a 32-bit bitmap) into a resource folder.
inline void WriteImageResource(const TempDir& dir, const std::string& id,
                               const OrvaneTools::RgbaImage& picture) {
  std::vector<uint8_t> bmp = OrvaneTools::BmpWriter::Write(picture, 32);
  std::filesystem::create_directories(std::filesystem::path(dir / (id + ".bmp")).parent_path());
  dir.WriteFile(id + ".bmp", std::string(bmp.begin(), bmp.end()));
}

// A new picture whose raw bitmap (colour-keyed where the picture is transparent, when `keyed`) lives
// in its own record; whoever takes it frees the record and the picture.
inline SMediaObject* NewRawPicture(const OrvaneTools::RgbaImage& picture, bool keyed) {
  const std::vector<uint8_t> raw = OrvaneTools::RawBitmapWriter::Write(picture, keyed);
  auto* made = new SMediaObject;
  made->record = new PdbRecord;
  made->record->data = std::make_unique<uint8_t[]>(raw.size());
  std::copy(raw.begin(), raw.end(), made->record->data.get());
  made->record->size = uint32_t(raw.size());
  made->rawBitmap = reinterpret_cast<const SRawBitmap*>(made->record->data.get());
  return made;
}

// Puts a picture into the media store's next slot under a name; the store owns it from then on.
inline SMediaObject* AddToMediaStore(SMediaStore& store, const char* name, SMediaObject* picture) {
  if (store.imageCount == 0) store.imageCount = 1;  // index 0 stays empty
  picture->name = name;
  picture->tableIndex = store.imageCount;
  store.images[store.imageCount] = picture;
  ++store.imageCount;
  return picture;
}

// The control fixture with a media store, engine images written as resources and pictures of any
// size. Controls live in the test bodies, so that they go before the game does.
class ControlsFixture : public ControlFixture {
 protected:
  void SetUp() override {
    ControlFixture::SetUp();
    game->mediaStore.Init(game.get());
    game->ResetClock();
    driver->ClearCalls();
  }

  // An engine image of that size as the resource `id`, one colour.
  void AddImageResource(const std::string& id, int width, int height) {
    OrvaneTools::RgbaImage picture(width, height);
    std::fill(picture.pixels.begin(), picture.pixels.end(), uint8_t(200));
    WriteImageResource(fonts.dir, id, picture);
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
    picture->image = MakeImage(width, height);
    return AddToMediaStore(game->mediaStore, name, picture);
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
