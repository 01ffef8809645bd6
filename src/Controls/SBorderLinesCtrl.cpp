/*
 * Paints separators in two layers: edge strips tiled along the segments, then joint pieces in the
 * cells the strips leave open. Owners call AddSegment for each line and then ComputeJoints before
 * Draw. Joints come from segment ends alone, so a line met midway has to be added as two segments
 * that end at the meeting point.
 */
#include "Controls/SBorderLinesCtrl.h"

#include "Daxo/Graphics/Image.h"
#include "Display/Display.h"
#include "Game/SBorderSet.h"

namespace {

// Pieces of a border set.
enum {
  kBorderLinesCtrlTopLeft = 0,
  kLeftEdge = 1,
  kBorderLinesCtrlBottomLeft = 2,
  kTopEdge = 3,
  kBorderLinesCtrlTopRight = 5,
  kBorderLinesCtrlBottomRight = 7
};
enum { kTopTee = 8, kLeftTee = 9, kBottomTee = 10, kRightTee = 11, kCross = 12 };

}  // namespace

void SBorderLinesCtrl::AddSegment(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  segments.push_back(Segment{x0, y0, x1, y1, 0, 0});
}

bool SBorderLinesCtrl::IsMeeting(uint8_t bits) {
  return (bits & (kUp | kDown)) != 0 && (bits & (kLeft | kRight)) != 0;
}

int SBorderLinesCtrl::JointPiece(uint8_t bits) {
  switch (bits) {
    // Lines leaving upwards and to the left make the point the bottom right corner of a frame; the
    // other cases follow the same view.
    case kUp | kLeft:
      return kBorderLinesCtrlBottomRight;
    case kDown | kLeft:
      return kBorderLinesCtrlTopRight;
    case kUp | kDown | kLeft:
      return kRightTee;
    case kUp | kRight:
      return kBorderLinesCtrlBottomLeft;
    case kDown | kRight:
      return kBorderLinesCtrlTopLeft;
    case kUp | kDown | kRight:
      return kLeftTee;
    case kUp | kLeft | kRight:
      return kBottomTee;
    case kDown | kLeft | kRight:
      return kTopTee;
    case kUp | kDown | kLeft | kRight:
      return kCross;
    default:
      return -1;
  }
}

void SBorderLinesCtrl::ComputeJoints() {
  for (Segment& s : segments) {
    const bool vertical = s.x0 == s.x1;
    uint8_t& start = joints[{s.x0, s.y0}];
    start |= vertical ? kDown : kRight;
    if (IsMeeting(start)) s.joinedAtStart = 1;
    uint8_t& end = joints[{s.x1, s.y1}];
    end |= vertical ? kUp : kLeft;
    if (IsMeeting(end)) s.joinedAtEnd = 1;
  }
  // In the first pass later segments have not added their bits yet. For (0,0)-(50,0) followed by
  // (50,0)-(50,40), the point (50,0) holds just kLeft until the second segment adds kDown, so the
  // first segment's end is marked here.
  for (Segment& s : segments) {
    if (IsMeeting(joints[{s.x0, s.y0}])) s.joinedAtStart = 1;
    if (IsMeeting(joints[{s.x1, s.y1}])) s.joinedAtEnd = 1;
  }
}

void SBorderLinesCtrl::Draw() {
  if (borderSet == nullptr || display == nullptr) return;
  const Daxo::Image* corner = borderSet->pieces[kBorderLinesCtrlTopLeft];
  const int32_t w = corner != nullptr ? corner->width : 0;
  const int32_t h = corner != nullptr ? corner->height : 0;
  if (const Daxo::Image* edge = borderSet->pieces[kLeftEdge]) {
    for (const Segment& s : segments) {
      if (s.x0 != s.x1) continue;
      // With h = 4, y0 = 10 and y1 = 50, a strip joined at both ends covers 14 to 50 and leaves
      // the joint cells free; an unjoined one covers 10 to 54.
      const int32_t top = s.joinedAtStart != 0 ? s.y0 + h : s.y0;
      const int32_t bottom = s.joinedAtEnd != 0 ? s.y1 : s.y1 + h;
      display->DrawImageTiled(s.x0, top, edge, w, bottom - top, 0, 0);
    }
  }
  if (const Daxo::Image* edge = borderSet->pieces[kTopEdge]) {
    for (const Segment& s : segments) {
      if (s.x0 == s.x1) continue;
      const int32_t left = s.joinedAtStart != 0 ? s.x0 + w : s.x0;
      const int32_t right = s.joinedAtEnd != 0 ? s.x1 : s.x1 + w;
      display->DrawImageTiled(left, s.y0, edge, right - left, h, 0, 0);
    }
  }
  for (const auto& [point, bits] : joints) {
    const int piece = JointPiece(bits);
    // Eight-piece sets have no tees or cross.
    if (piece < 0 || borderSet->pieces[piece] == nullptr) continue;
    display->DrawImage(point.first, point.second, borderSet->pieces[piece], false);
  }
}

void SBorderLinesCtrl::OnHide() {
  segments.clear();
  // The joints must go with the segments: ComputeJoints ORs into the map, so old bits could turn
  // plain line ends into corners.
  joints.clear();
}
