/*
 * Judges a frame by the worst channel of each pixel against its stored picture and, outside an
 * update, writes pictures only when they disagree. Compare goes through stages that each return
 * early: update, unreadable reference, differing size, then a count of the pixels out of
 * tolerance. A Result starts as not matching, so a failing stage only fills in the message. The
 * pictures go through WriteWithFolders, which makes the folders first.
 */
#include "common/GoldenFrame.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "common/PngReader.h"
#include "common/PngWriter.h"

namespace OrvaneTools {

namespace {

// References are committed and packed small; a failed comparison's pictures are looked at once.
bool WriteWithFolders(const std::string& path, const RgbaImage& image,
                      PngWriter::Packing packing = PngWriter::Packing::kFast) {
  // A bare file name has an empty parent path; the error this may give is dropped and the file
  // still goes to the working folder. A folder that could not be made shows in the result of the
  // write.
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  return PngWriter::Write(path, image, packing);
}

// "name.diff.png" -> "name.actual.png"
std::string ActualPath(const std::string& diffPath) {
  std::string base = diffPath;
  // The longer suffix is tried first: with ".png" first, "a.diff.png" would give
  // "a.diff.actual.png". A path with neither suffix keeps its whole name.
  for (const std::string suffix : {".diff.png", ".png"}) {
    if (base.size() >= suffix.size() &&
        base.compare(base.size() - suffix.size(), suffix.size(), suffix) == 0) {
      base.resize(base.size() - suffix.size());
      break;
    }
  }
  return base + ".actual.png";
}

}  // namespace

GoldenFrame::Result GoldenFrame::Compare(const RgbaImage& frame, const std::string& referencePath,
                                         const std::string& diffPath, bool update) {
  Result result;
  if (update) {
    result.matches = WriteWithFolders(referencePath, frame, PngWriter::Packing::kSmall);
    result.message = result.matches ? "reference updated: " + referencePath : "cannot write " + referencePath;
    return result;
  }
  RgbaImage reference;
  try {
    reference = PngReader::Read(referencePath);
  } catch (const std::runtime_error& error) {
    WriteWithFolders(ActualPath(diffPath), frame);
    result.message = std::string(error.what()) +
                     " (build with ORVANE_UPDATE_GOLDEN=ON to create it); frame: " + ActualPath(diffPath);
    return result;
  }
  if (reference.width != frame.width || reference.height != frame.height) {
    WriteWithFolders(ActualPath(diffPath), frame);
    result.message = "size " + std::to_string(frame.width) + "x" + std::to_string(frame.height) +
                     " differs from the reference's " + std::to_string(reference.width) + "x" +
                     std::to_string(reference.height) + "; frame: " + ActualPath(diffPath);
    return result;
  }
  // Most comparisons match: the difference image is only made for one that does not.
  const size_t count = size_t(frame.width) * size_t(frame.height);
  // Alpha counts like the colours. One index serves both pictures, so their sizes must be equal by
  // now. A channel of 3 against 5 gives 2 and passes, 3 against 6 gives 3 and does not.
  const auto worstChannel = [&](size_t pixel) {
    const uint8_t* a = frame.pixels.data() + pixel * 4;
    const uint8_t* b = reference.pixels.data() + pixel * 4;
    int worst = 0;
    for (int i = 0; i < 4; ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    return worst;
  };
  size_t differing = 0;
  int largest = 0;
  for (size_t pixel = 0; pixel < count; ++pixel) {
    const int worst = worstChannel(pixel);
    largest = std::max(largest, worst);
    if (worst > kTolerance) ++differing;
  }
  if (differing == 0) {
    result.matches = true;
    return result;
  }
  RgbaImage diff(frame.width, frame.height);
  for (size_t pixel = 0; pixel < count; ++pixel) {
    const uint8_t* a = frame.pixels.data() + pixel * 4;
    uint8_t* d = diff.pixels.data() + pixel * 4;
    if (worstChannel(pixel) > kTolerance) {
      d[0] = 255, d[1] = 0, d[2] = 0;
    } else {
      // The sum over 12 is a quarter of the colours' mean: white, 765 / 12, becomes 63, so full
      // red stands out.
      d[0] = d[1] = d[2] = static_cast<uint8_t>((a[0] + a[1] + a[2]) / 12);
    }
    d[3] = 255;
  }
  WriteWithFolders(diffPath, diff);
  WriteWithFolders(ActualPath(diffPath), frame);
  result.message = std::to_string(differing) + " pixels differ by more than " + std::to_string(kTolerance) +
                   "/255 (largest " + std::to_string(largest) + "); difference: " + diffPath +
                   ", frame: " + ActualPath(diffPath);
  return result;
}

}  // namespace OrvaneTools
