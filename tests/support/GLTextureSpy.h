#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_set>

namespace OrvaneTest {

// Stands between the display driver and the GL in libepoxy's table of GL entry points, which the
// driver calls through: it keeps the texture names made and not yet deleted while it is installed, and
// can make the GL report that it ran out of memory. Needs a current context; one at a time.
class GLTextureSpy {
 public:
  GLTextureSpy();
  ~GLTextureSpy();
  GLTextureSpy(const GLTextureSpy&) = delete;
  GLTextureSpy& operator=(const GLTextureSpy&) = delete;

  // The next `count` error queries answer that the GL ran out of memory.
  void RunOutOfMemory(int count) { outOfMemoryAnswers_ = count; }
  int OutOfMemoryAnswersLeft() const { return outOfMemoryAnswers_; }

  // Texture names made since the spy was installed and not deleted.
  size_t LiveTextures() const { return live_.size(); }
  bool IsLive(uint32_t name) const { return live_.count(name) != 0; }

 private:
  static GLTextureSpy* installed_;
  friend struct GLTextureSpyCalls;

  int outOfMemoryAnswers_ = 0;
  std::unordered_set<uint32_t> live_;
};

}  // namespace OrvaneTest
