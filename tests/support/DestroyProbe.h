#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Controls/DialogText.h"
#include "Controls/SMessageBox.h"

namespace OrvaneTest {

// A message-box body that, when its box deletes it, logs its name followed by what `look` sees at
// that moment; so a test sees where in a teardown the box went.
class DestroyProbe : public DialogText {
 public:
  DestroyProbe(std::string name, std::vector<std::string>* log, std::function<std::string()> look)
      : name_(std::move(name)), log_(log), look_(std::move(look)) {}
  ~DestroyProbe() override { log_->push_back(name_ + look_()); }

  // Gives the box a probe as the body it owns.
  static void Plant(SMessageBox& box, std::string name, std::vector<std::string>* log,
                    std::function<std::string()> look) {
    box.body = new DestroyProbe(std::move(name), log, std::move(look));
    box.ownsBody = 1;
  }

 private:
  std::string name_;
  std::vector<std::string>* log_;
  std::function<std::string()> look_;
};

}  // namespace OrvaneTest
