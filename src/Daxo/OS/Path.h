#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Daxo/OS/FileStatus.h"

namespace Daxo {

// A file path as UTF-8 text with '/' as the only separator. Text taken in has every '\' turned
// into '/', so a Path never holds a backslash.
class Path {
 public:
  // Walks the components of a path: a root ("/", or a drive such as "C:" followed by "/"), the
  // folder names and the file name; a trailing '/' yields ".". The path must outlive the walk.
  class Iterator {
   public:
    Iterator() = default;

    const std::string& operator*() const { return component_; }
    const std::string* operator->() const { return &component_; }
    Iterator& operator++() { return Increment(); }
    bool operator==(const Iterator& other) const {
      return text_ == other.text_ && position_ == other.position_;
    }

    // Moving past the end is fatal.
    Iterator& Increment();

   private:
    friend class Path;
    Iterator(const std::string* text, size_t position);

    const std::string* text_ = nullptr;
    size_t position_ = 0;
    std::string component_;
  };

  Path() = default;
  Path(const char* text);         // NOLINT: paths are made from literals everywhere
  Path(const std::string& text);  // NOLINT
  Path(const char* bytes, size_t count);

  const std::string& Text() const { return text_; }
  const char* CStr() const { return text_.c_str(); }
  bool Empty() const { return text_.empty(); }
  size_t Size() const { return text_.size(); }

  Path GetParentPath() const;
  Path GetFileName() const;
  Path GetStem() const;
  Path GetExtension() const;
  // Strips the extension of the last component only; a trailing '/' is dropped instead.
  Path RemoveExtension() const;

  Path& Append(const char* component);
  Path& Append(const std::string& component) { return AppendBytes(component.data(), component.size()); }
  Path& Append(const Path& component) { return Append(component.text_); }
  Path& AppendBytes(const char* bytes, size_t count);
  Path Join(const Path& component) const;
  Path JoinString(const char* component) const;
  Path& RemoveFileName();

  // The same text with '\' as separator.
  std::string ToNative() const;

  Iterator Begin() const;
  Iterator End() const;

  // Queries of the file system (PathLinux.cpp).
  FileStatus GetStatus() const;
  // False for a missing file and for anything but a regular file.
  bool GetFileSize(uint64_t& size) const;
  // Seconds since 1970-01-01 00:00 UTC.
  bool GetLastWriteTime(int64_t& seconds) const;
  // True when the folder and all its parents exist afterwards.
  bool CreateDirectories() const;

  bool operator==(const Path& other) const = default;
  auto operator<=>(const Path& other) const = default;

 private:
  size_t FileNamePosition() const;
  size_t ParentPathLength() const;

  std::string text_;
};

// Resource ids are '/'-joined names without a leading '/'.
std::string IdFileName(const std::string& id);
std::string IdFolder(const std::string& id);
std::string JoinId(const std::string& first, const std::string& second);
std::string JoinId(const std::string& first, const char* second);

// Byte-for-byte equality of two C strings.
bool StrEqual(const char* first, const char* second);

}  // namespace Daxo
