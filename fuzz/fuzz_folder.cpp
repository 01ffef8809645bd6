// Data folders from outside, odd file kinds included: the input lays out a folder of regular files,
// subfolders, FIFOs and links, which is mounted as a resource location; every listed resource is then
// loaded. Nothing may wait on a FIFO or read past a file.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Daxo/ResourceSystem/Blob.h"
#include "Daxo/ResourceSystem/FSResourcePath.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "support/Fuzz.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool AtEnd() const { return position_ >= size_; }
  uint8_t Byte() { return position_ < size_ ? data_[position_++] : 0; }
  std::string Bytes(size_t count) {
    count = std::min(count, size_ - std::min(position_, size_));
    std::string text(reinterpret_cast<const char*>(data_ + position_), count);
    position_ += count;
    return text;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};

// A relative path of up to three components from a small alphabet, the last with one of the
// extensions the location serves (or none).
std::string Name(Reader& in) {
  static const char kAlphabet[] = "abdp";
  static const char* const kExtensions[] = {"", ".pdb", ".bin"};
  std::string name;
  const int components = 1 + in.Byte() % 3;
  for (int c = 0; c < components; ++c) {
    if (!name.empty()) name += '/';
    const int length = 1 + in.Byte() % 4;
    for (int i = 0; i < length; ++i) name += kAlphabet[in.Byte() % (sizeof(kAlphabet) - 1)];
  }
  return name + kExtensions[in.Byte() % 3];
}

void Lay(const fs::path& root, Reader& in) {
  while (!in.AtEnd()) {
    const uint8_t kind = in.Byte() % 6;
    const fs::path path = root / Name(in);
    std::error_code ignored;
    // Never over what is there: writing into a FIFO laid out before would wait for a reader.
    if (fs::exists(fs::symlink_status(path, ignored))) {
      if (kind <= 1) in.Bytes(in.Byte());
      if (kind == 4 && in.Byte() % 4 == 3) Name(in);
      continue;
    }
    fs::create_directories(path.parent_path(), ignored);
    switch (kind) {
      case 0:
      case 1:
        std::ofstream(path, std::ios::binary) << in.Bytes(in.Byte());
        break;
      case 2:
        fs::create_directory(path, ignored);
        break;
      case 3:
        ::mkfifo(path.c_str(), 0644);
        break;
      case 4: {
        // A link to another laid-out name, to a device or to nothing.
        static const char* const kTargets[] = {"/dev/null", "/dev/zero", "/nonexistent/orvane"};
        const uint8_t pick = in.Byte() % 4;
        const fs::path target = pick < 3 ? fs::path(kTargets[pick]) : root / Name(in);
        fs::create_symlink(target, path, ignored);
        break;
      }
      default:
        fs::create_directory_symlink(root, path, ignored);  // a loop back to the top
        break;
    }
  }
}

// Every folder laid out (links not followed), listed and each resource in it loaded.
void LoadEverything(const fs::path& root, Daxo::ResourceSystem& system) {
  std::vector<std::string> folders = {""};
  std::error_code error;
  for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
    // The harness lists without throwing: a link loop is the product's case, not the lister's.
    std::error_code kind;
    if (it->is_symlink(kind) || kind || !it->is_directory(kind) || kind) continue;
    folders.push_back(fs::relative(it->path(), root).string());
  }
  std::vector<std::string> names;
  for (const std::string& folder : folders) {
    system.ListResources(folder, names);
    for (const std::string& name : names) system.Load(folder.empty() ? name : folder + "/" + name);
  }
}

}  // namespace

ORVANE_FUZZ_TARGET(data, size) {
  // One folder per process, emptied for every input; it goes with the static objects at exit.
  static const OrvaneTest::TempDir scratch("orvane-fuzz-folder-");
  const fs::path root = scratch.path();
  std::error_code ignored;
  fs::remove_all(root, ignored);
  fs::create_directories(root);
  Reader in(data, size);
  Lay(root, in);

  Daxo::ResourceSystem system;
  for (const char* extension : {"", ".pdb", ".bin"}) system.RegisterFactory(extension, &Daxo::Blob::Create);
  system.AddPath(root.string());
  LoadEverything(root, system);
}
