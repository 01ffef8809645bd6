/*
 * Reads or writes one page; a read below version 102 leaves thirdText untouched, null on a new
 * page.
 */
#include "Objects/SScenePage.h"

#include "Core/SArchive.h"

void SScenePage::Serialize(SArchive& archive, int version) {
  archive.SerializeTag(kTag);
  archive.SerializeCString(picture);
  archive.SerializeCString(text);
  if (version >= kFirstThirdTextVersion) archive.SerializeCString(thirdText);
}
