#pragma once

#include <string>

namespace Daxo {

// Names the picture a reader is decoding, for the fatal reports raised from its byte cursor's fail
// action, which takes no arguments. One lives on the reader's stack for the whole decode.
class PictureBeingRead {
 public:
  explicit PictureBeingRead(const std::string& id);
  ~PictureBeingRead();
  PictureBeingRead(const PictureBeingRead&) = delete;
  PictureBeingRead& operator=(const PictureBeingRead&) = delete;

  // The id of the innermost picture being read on this thread; "" when none is.
  static const char* Id();

 private:
  const std::string* previous_;
};

}  // namespace Daxo
