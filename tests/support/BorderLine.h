#pragma once

namespace OrvaneTest {

// Where the line of a border piece (a resource picture) lies across it: its first and last covered
// columns, and the piece's width.
struct BorderLine {
  int first = 0;
  int last = -1;
  int width = 0;
};
BorderLine BorderLineOf(const char* picture);

}  // namespace OrvaneTest
