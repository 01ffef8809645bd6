/*
 * Keeps a per-thread pointer to the current id, which each object saves and restores so that reads
 * can nest.
 */
#include "Daxo/Graphics/PictureBeingRead.h"

namespace Daxo {

namespace {

thread_local const std::string* current = nullptr;

}  // namespace

PictureBeingRead::PictureBeingRead(const std::string& id) : previous_(current) {
  // Only the address is kept, so the string must outlive this object.
  current = &id;
}

PictureBeingRead::~PictureBeingRead() {
  current = previous_;
}

const char* PictureBeingRead::Id() {
  return current ? current->c_str() : "";
}

}  // namespace Daxo
