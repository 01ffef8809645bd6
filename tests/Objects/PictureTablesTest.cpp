/*
 * Checks two kinds of lookup: picture frames by number, where a number outside the scene is fatal,
 * and faces and looks by name, where a miss gives null.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Objects/SFaces.h"
#include "Objects/SInteriorPicture.h"
#include "Objects/SMonsterTypes.h"
#include "support/FatalHook.h"

namespace OrvaneTest {
namespace {

TEST(InteriorPictureTest, FramesOutsideTheSceneAreFatal) {
  SInteriorPicture scene;
  EXPECT_FATAL_AT(scene.GetFrame(0), "Objects/SInteriorPictures", 77);
  // The scene is still used after the fatal call above, so the hook has to hand control back to
  // the test.
  scene.frames.push_back({"base", 0, 0, 50});
  scene.frames.push_back({"over", 10, 20, 30});
  EXPECT_EQ(scene.GetFrame(1).y, 20);
  // Two frames make 0 and 1 valid; 2 is the first number past the end and -1 tries the lower
  // bound.
  EXPECT_FATAL_AT(scene.GetFrame(2), "Objects/SInteriorPictures", 77);
  EXPECT_FATAL_AT(scene.GetFrame(-1), "Objects/SInteriorPictures", 77);
}

TEST(PortraitSourcesTest, FacesAndLooksAreFoundByExactName) {
  SFaces faces;
  faces.faces.Add(std::make_unique<SFace>());
  faces.faces.Back()->name = "bres_head00";
  EXPECT_NE(faces.Find("bres_head00"), nullptr);
  // One character short of the stored name, so a match on a mere prefix would fail here.
  EXPECT_EQ(faces.Find("bres_head0"), nullptr);
  EXPECT_EQ(faces.Find(nullptr), nullptr);
  faces.Clear();
  EXPECT_EQ(faces.Find("bres_head00"), nullptr);

  // A person's portrait is its tenth picture, any other look's its seventh.
  SMonsterTypes types;
  const char* names[10] = {"p0", "p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8", "p9"};
  types.appearances.Add(std::make_unique<SMonsterAppearance>());
  SMonsterAppearance& person = *types.appearances.Back();
  person.name.SetName("bres_villageman");
  person.category = SMonsterAppearance::kCategoryPerson;
  person.imageNames.assign(names, names + 10);
  types.appearances.Add(std::make_unique<SMonsterAppearance>());
  SMonsterAppearance& creature = *types.appearances.Back();
  creature.name.SetName("bres_cyclops");
  creature.category = 2;
  // Seven names are just enough: the seventh picture has index 6, hence "p6" below.
  creature.imageNames.assign(names, names + 7);
  EXPECT_STREQ(types.FindAppearance("bres_villageman")->GetPortraitName(), "p9");
  EXPECT_STREQ(types.FindAppearance("bres_cyclops")->GetPortraitName(), "p6");
  // A look with fewer pictures has no portrait rather than a read past its names.
  creature.imageNames.resize(6);
  EXPECT_EQ(creature.GetPortraitName(), nullptr);
  EXPECT_EQ(types.FindAppearance("bres_orc"), nullptr);
}

}  // namespace
}  // namespace OrvaneTest
