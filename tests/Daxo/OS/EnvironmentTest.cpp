#include "Daxo/OS/Environment.h"

#include <gtest/gtest.h>

#include "Daxo/OS/Path.h"
#include "Platform/Folders.h"
#include "support/TempDir.h"

namespace {

TEST(Environment, KnownFoldersComeFromThePlatformAndExist) {
  OrvaneTest::TempDir dir;
  Platform::Folders::SetSavedGamesOverride(dir / "saved");
  Platform::Folders::SetDocumentsOverride(dir / "documents");
  EXPECT_EQ(Daxo::Environment::GetSavedGamesDirectory(), dir / "saved");
  EXPECT_EQ(Daxo::Environment::GetDocumentsDirectory(), dir / "documents");
  EXPECT_TRUE(Daxo::Path(dir / "documents").GetStatus().IsDirectory());
  Platform::Folders::SetSavedGamesOverride("");
  Platform::Folders::SetDocumentsOverride("");

  std::string executable = Daxo::Environment::GetExecutableDirectory();
  EXPECT_TRUE(Daxo::Path(executable).GetStatus().IsDirectory());
  EXPECT_EQ(Daxo::Environment::GetResourceDirectory(), executable);
  EXPECT_TRUE(Daxo::Path(Daxo::Environment::GetCurrentDirectory()).GetStatus().IsDirectory());
}

}  // namespace
