#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Core/View/ViewObject.h"
#include "Core/View/ViewSide.h"
#include "Game/SGame.h"
#include "Game/SMapCell.h"
#include "Game/SMapCellLayer.h"
#include "Game/SMapEntry.h"
#include "Game/SMediaObject.h"
#include "Game/SMediaStore.h"
#include "Game/SRawBitmap.h"
#include "MapObjects/SMapObjects.h"
#include "Objects/SItemType.h"
#include "Objects/SItemTypes.h"
#include "Objects/TablesGame.h"
#include "support/ExplorationRecorder.h"

namespace OrvaneTest {

// The exploration state as map objects see it.
using RecordingHost = ExplorationRecorder;

// A game with its tables, a media store of named raw pictures and the recording host.
class MapObjectsGame : public TablesGame {
 protected:
  void SetUp() override {
    TablesGame::SetUp();
    game->mediaStore.Init(game.get());
    game->mapObjects.Init(game.get());
    game->mapObjects.exploration = &host;
    SGame::mapObjectTable = &game->mapObjects;
  }

  void TearDown() override {
    SGame::mapObjectTable = nullptr;
    TablesGame::TearDown();
  }

  // A picture of the store, drawn at its raw size.
  uint16_t AddPicture(const std::string& name, uint16_t width = 64, uint16_t height = 64) {
    names.push_back(name);
    headers.push_back(SRawBitmap{0, 0, width, height, 0});
    auto picture = std::make_unique<SMediaObject>();
    picture->name = names.back().c_str();
    picture->rawBitmap = &headers.back();
    return game->mediaStore.AddImage(std::move(picture));
  }

  // An object of the kind with those pictures (added to the store unless empty), in the table.
  SMapObject& AddObject(int kind, const char* name, std::vector<const char*> pictures) {
    std::unique_ptr<SMapObject> object = game->mapObjects.CreateObject(kind);
    object->name.SetName(name);
    for (const char* picture : pictures) {
      if (picture != nullptr && game->mediaStore.FindImage(picture) == nullptr) AddPicture(picture);
      object->imageNames.push_back(picture);
    }
    SMapObject& kept = *object;
    game->mapObjects.objects.Add(std::move(object));
    return kept;
  }

  void Resolve() { game->mapObjects.ResolveImageIndexes(); }

  static ViewObject EmptyView() {
    ViewObject view{};
    return view;
  }

  RecordingHost host;
  std::deque<std::string> names;
  std::deque<SRawBitmap> headers;
};

}  // namespace OrvaneTest
