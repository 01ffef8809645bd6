/*
 * Splits, joins and walks paths purely as text. Text from outside passes through one conversion of
 * '\' to '/', which lets the other methods search for '/' alone. FileNamePosition is the base of
 * the queries: parent, name, stem and extension are cut around the index it returns. The functions
 * at the end do similar, simpler work on resource ids and C strings.
 */
#include "Daxo/OS/Path.h"

#include <cstring>

#include "Daxo/Memory/FatalError.h"

namespace Daxo {

namespace {

constexpr size_t kNone = std::string::npos;

char ToSeparator(char c) {
  return c == '\\' ? '/' : c;
}

void AppendConverted(std::string& out, const char* bytes, size_t count) {
  out.reserve(out.size() + count);
  for (size_t i = 0; i < count; ++i) out.push_back(ToSeparator(bytes[i]));
}

// 2 for "X:/...", 0 for "/...", none otherwise.
size_t RootDirectoryPosition(const std::string& text) {
  if (text.size() > 2 && text[1] == ':' && text[2] == '/') return 2;
  if (!text.empty() && text[0] == '/') return 0;
  return kNone;
}

}  // namespace

Path::Path(const char* text) {
  if (text != nullptr) AppendConverted(text_, text, std::strlen(text));
}

Path::Path(const std::string& text) {
  AppendConverted(text_, text.data(), text.size());
}

Path::Path(const char* bytes, size_t count) {
  AppendConverted(text_, bytes, count);
}

// Index at which the last component starts: 7 for "C:/dir/a.txt" and 2 for "C:a". With a trailing
// '/' it is the index of that '/', so callers must look at the character found there.
size_t Path::FileNamePosition() const {
  if (text_.empty()) return 0;
  const size_t last = text_.size() - 1;
  if (text_[last] == '/') return last;
  const size_t slash = text_.rfind('/');
  if (slash != kNone) return slash + 1;
  // A drive name such as "C:" ends before the file name.
  const size_t colon = last == 0 ? kNone : text_.rfind(':', last - 1);
  if (colon != kNone) return colon + 1;
  return 0;
}

// Drops the separator before the name unless it is the root's: "/a/b" gives 2 ("/a"), while "/a"
// gives 1 ("/") and "C:/a" gives 3 ("C:/").
size_t Path::ParentPathLength() const {
  size_t end = FileNamePosition();
  if (end > 0 && text_[end - 1] == '/') {
    const size_t root = RootDirectoryPosition(text_);
    if (root == kNone || end - 1 != root) --end;
  }
  return end;
}

Path Path::GetParentPath() const {
  Path parent;
  parent.text_ = text_.substr(0, ParentPathLength());
  return parent;
}

Path Path::GetFileName() const {
  const size_t position = FileNamePosition();
  Path name;
  if (position < text_.size() && text_[position] == '/') {
    // A trailing separator names the folder itself, unless the whole path is a root.
    name.text_ = position == RootDirectoryPosition(text_) ? "/" : ".";
  } else {
    name.text_ = text_.substr(position);
  }
  return name;
}

Path Path::GetStem() const {
  Path name = GetFileName();
  if (!text_.empty() && text_.back() == '/') return name;  // "." or a root
  // Only the last dot counts: "a.tar.gz" has the stem "a.tar".
  const size_t dot = name.text_.rfind('.');
  if (dot != kNone) name.text_.resize(dot);
  return name;
}

Path Path::GetExtension() const {
  Path extension;
  if (text_.empty() || text_.back() == '/') return extension;
  const size_t position = FileNamePosition();
  const size_t dot = text_.rfind('.');
  // The dot must lie in the last component: in "v1.2/data" it is at 2, before the name at 5, so
  // there is no extension.
  if (dot != kNone && dot >= position) extension.text_ = text_.substr(dot);
  return extension;
}

Path Path::RemoveExtension() const {
  Path result = *this;
  if (text_.empty()) return result;
  if (text_.back() == '/') {
    result.text_.pop_back();
    return result;
  }
  const size_t position = FileNamePosition();
  const size_t dot = text_.rfind('.');
  if (dot != kNone && dot >= position) result.text_.resize(dot);
  return result;
}

Path& Path::Append(const char* component) {
  if (component == nullptr) return *this;
  return AppendBytes(component, std::strlen(component));
}

Path& Path::AppendBytes(const char* bytes, size_t count) {
  // The first component is taken without an added separator, and its own leading one is kept, so
  // the result may be absolute.
  if (text_.empty()) {
    AppendConverted(text_, bytes, count);
    return *this;
  }
  // Has to come before the look at bytes[0], which an empty component does not have.
  if (count == 0) return *this;
  const char lastChar = text_.back();
  if (bytes[0] == '/' || bytes[0] == '\\') {
    // The component's own leading separator serves, unless the path already ends with one.
    if (lastChar == '/') {
      ++bytes;
      --count;
    }
  } else if (lastChar != '/' && lastChar != ':') {
    // A drive name such as "C:" is followed directly by the component.
    text_.push_back('/');
  }
  AppendConverted(text_, bytes, count);
  return *this;
}

Path Path::Join(const Path& component) const {
  Path result = *this;
  result.Append(component);
  return result;
}

Path Path::JoinString(const char* component) const {
  Path result = *this;
  result.Append(component);
  return result;
}

Path& Path::RemoveFileName() {
  text_.resize(ParentPathLength());
  return *this;
}

std::string Path::ToNative() const {
  std::string native = text_;
  for (char& c : native) {
    if (c == '/') c = '\\';
  }
  return native;
}

// A position at the end leaves the component empty, so an empty path's Begin equals its End.
Path::Iterator::Iterator(const std::string* text, size_t position) : text_(text), position_(position) {
  if (position_ >= text_->size()) return;
  if ((*text_)[0] == '/') {
    component_ = "/";
    return;
  }
  const size_t stop = text_->find_first_of(":/");
  if (stop == kNone) {
    component_ = *text_;
  } else {
    // A drive keeps its colon, by which Increment later recognises it: "C:/a" starts with "C:",
    // "a/b" with "a".
    component_ = text_->substr(0, (*text_)[stop] == ':' ? stop + 1 : stop);
  }
}

Path::Iterator& Path::Iterator::Increment() {
  if (text_ == nullptr || position_ >= text_->size()) FATAL_ERROR("Daxo/OS/Path", 237);
  const std::string& text = *text_;
  // The component's length is also the length of text it covers, since "/" and "." each stand for
  // one '/'. "C:/a/" therefore yields "C:", "/", "a" and "." at positions 0, 2, 3 and 4.
  position_ += component_.size();
  if (position_ >= text.size()) {
    position_ = text.size();
    component_.clear();
    return *this;
  }
  if (text[position_] == '/') {
    if (!component_.empty() && component_.back() == ':') {
      component_ = "/";  // the drive's root folder
      return *this;
    }
    if (position_ + 1 == text.size()) {
      component_ = ".";  // a trailing separator names the folder itself
      return *this;
    }
    ++position_;
  }
  const size_t stop = text.find('/', position_);
  component_ = text.substr(position_, stop == kNone ? kNone : stop - position_);
  return *this;
}

Path::Iterator Path::Begin() const {
  return Iterator(&text_, 0);
}

// Equality compares the text's address as well as the position, so Begin and End must come from
// the same Path object, not from equal copies.
Path::Iterator Path::End() const {
  return Iterator(&text_, text_.size());
}

std::string IdFileName(const std::string& id) {
  const size_t slash = id.rfind('/');
  return slash == kNone ? id : id.substr(slash + 1);
}

std::string IdFolder(const std::string& id) {
  const size_t slash = id.rfind('/');
  return slash == kNone ? std::string() : id.substr(0, slash);
}

// Adds no separator beside an empty part or before a leading '/': "" and "a" give "a", "a" and "b"
// give "a/b".
std::string JoinId(const std::string& first, const std::string& second) {
  std::string id = first;
  if (!first.empty() && !second.empty() && second[0] != '/') id.push_back('/');
  id += second;
  return id;
}

std::string JoinId(const std::string& first, const char* second) {
  return JoinId(first, std::string(second != nullptr ? second : ""));
}

bool StrEqual(const char* first, const char* second) {
  // strcmp needs two real strings; two nulls count as equal, a null and a text do not.
  if (first == nullptr || second == nullptr) return first == second;
  return std::strcmp(first, second) == 0;
}

}  // namespace Daxo
