#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "Controls/SCtrl.h"

class SMediaObject;

// A text box that shows queued text line by line: text is wrapped into lines when it is added, and
// while revealing, one line at a time moves from the queue into the visible rows, which scroll up when
// full. When a page is full and more text waits it stops and tells its window (kPageFullCommand);
// when the queue runs empty it tells it that all text is shown (kAllShownCommand).
class DialogText : public SCtrl {
 public:
  struct Line {
    std::string text;
    int32_t colourIndex = 0;  // 0..2: the top colour of the line
    uint8_t bullet = 0;       // the first line of a bulleted paragraph
  };
  enum : int32_t { kIdle = 0, kRevealing = 1, kPageFull = 2 };
  static constexpr int32_t kPageFullCommand = 0x7000;
  static constexpr int32_t kAllShownCommand = 0x7001;
  static constexpr const char* kBullet = "- ";

  DialogText();

  int32_t Update() override;
  void Draw() override;

  // The colours, background and centring; the line height, the bullet width and the number of rows
  // from the current height; an empty page. Call it when the control has its final height.
  void Setup(uint32_t colour0, uint32_t colour1, uint32_t colour2, uint32_t bottomColour,
             SMediaObject* background, bool centredLines);
  // Empties the rows and the queue.
  void Clear();
  // Wraps the text to the width less the bullet width and queues its lines; blank lines vanish.
  void AddText(const char* text, int32_t colourIndex, bool bullet);
  // Queues n rows holding one space.
  void AddBlankLines(int32_t n);
  // Reveals the next page: all of it at once with revealAll, else the first line now and one line per
  // interval from Update.
  void Start();
  // The number of lines the queued text takes at a width, and the widest of them.
  int32_t MeasureLines(int32_t wrapWidth, int32_t& widest) const;
  // True when a queued line is more than a blank row.
  bool HasText() const;
  void RevealNextLine();
  void RevealAll();
  void ScrollUp();

  SMediaObject* backgroundPicture = nullptr;
  uint32_t colours[4] = {};  // top colours of the indexes 0..2, then the bottom colour of every line
  uint8_t drawBackground = 0;
  uint8_t centred = 0;
  int32_t revealInterval = 100;  // milliseconds
  int32_t revealState = kIdle;
  uint32_t nextRevealTime = 0;  // on the game object's millisecond clock
  std::vector<Line> visibleLines;
  std::deque<Line> pendingLines;
  int32_t revealedOnPage = 0;
  int32_t reservedRows = 0;  // bottom rows that a page leaves free
  int32_t writePosition = 0;
  int32_t bulletWidth = 0;
  int32_t lineHeight = 0;
  uint8_t revealAll = 0;

 private:
  void Notify(int32_t command);
};
