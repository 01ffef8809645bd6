#include "Objects/SScene.h"

#include "Core/SArchive.h"
#include "Objects/STypeTable.h"

void SScene::Serialize(SArchive& archive, int version) {
  archive.SerializeTag(kTag);
  name.Serialize(archive, version);
  archive.SerializeCString(textA);
  if (version >= kFirstMusicKeyVersion) archive.SerializeCString(musicKey);
  // A page takes its tag and two NULs at the least.
  STypeTable::SerializeList(archive, version, pages, 3);
}
