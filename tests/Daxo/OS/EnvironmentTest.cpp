/*
 * Checks the folder lookups that the rest of the program calls, which sit on top of Daxo::Folders.
 * Where Folders reports failure by its return value, these lookups end in a fatal error whose
 * detail gives the reason. Overrides and scoped environment variables stand in for the user's real
 * settings.
 */
#include "Daxo/OS/Environment.h"

#include <gtest/gtest.h>

#include "Daxo/OS/Folders.h"
#include "Daxo/OS/Path.h"
#include "support/FatalHook.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace {

TEST(Environment, KnownFoldersComeFromThePlatformAndExist) {
  OrvaneTest::TempDir dir;
  Daxo::Folders::SetSavedGamesOverride(dir / "saved");
  Daxo::Folders::SetDocumentsOverride(dir / "documents");
  EXPECT_EQ(Daxo::Environment::GetSavedGamesDirectory(), dir / "saved");
  EXPECT_EQ(Daxo::Environment::GetDocumentsDirectory(), dir / "documents");
  // Nothing in this test made the folder, so asking for it did.
  EXPECT_TRUE(Daxo::Path(dir / "documents").GetStatus().IsDirectory());
  Daxo::Folders::SetSavedGamesOverride("");
  Daxo::Folders::SetDocumentsOverride("");

  std::string executable = Daxo::Environment::GetExecutableDirectory();
  EXPECT_TRUE(Daxo::Path(executable).GetStatus().IsDirectory());
  // Resources are looked for beside the executable.
  EXPECT_EQ(Daxo::Environment::GetResourceDirectory(), executable);
  EXPECT_TRUE(Daxo::Path(Daxo::Environment::GetCurrentDirectory()).GetStatus().IsDirectory());
}

// The report says which variable is missing, or which folder could not be made.
TEST(Environment, UnknownUserFoldersAreFatalNamingWhy) {
  // One head serves the three reports below, as they come from the same place and differ only in
  // their detail.
  const std::string head = OrvaneTest::FatalHead("Daxo/OS/EnvironmentLinux", 39);
  // Stays unset for the whole test, so the saved games lookup has to fall back on HOME.
  OrvaneTest::ScopedEnv data("XDG_DATA_HOME", nullptr);
  {
    OrvaneTest::ScopedEnv home("HOME", nullptr);
    EXPECT_FATAL_DETAIL(Daxo::Environment::GetSavedGamesDirectory(), head,
                        "Neither XDG_DATA_HOME nor HOME is set to an absolute path");
    EXPECT_FATAL_DETAIL(Daxo::Environment::GetDocumentsDirectory(), head,
                        "HOME is not set to an absolute path");
  }
  OrvaneTest::TempDir dir;
  dir.WriteFile("file", "x");
  // HOME is an absolute path but names a plain file, so .local/share cannot be made below it.
  OrvaneTest::ScopedEnv home("HOME", dir / "file");
  EXPECT_FATAL_DETAIL(Daxo::Environment::GetSavedGamesDirectory(), head,
                      "Cannot create the folder \"" + dir / "file/.local/share" + "\"");
}

}  // namespace
