#pragma once

#include <concepts>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Daxo/Memory/FatalError.h"

// Deleter of a PointerArray that only refers to elements owned elsewhere (a stack of states).
struct PointerArrayBorrowed {
  template <class T>
  void operator()(T*) const noexcept {}
};

namespace PointerArrayDetail {

// Where a record keeps its name: GetName() or a member `name`, as a C string, an SName or a
// std::string.
// An array of C strings is searched by the texts themselves.
template <class T>
const char* NameOf(const T& item) {
  if constexpr (std::is_same_v<std::remove_cv_t<T>, char>) {
    return &item;
  } else if constexpr (requires {
                         { item.GetName() } -> std::convertible_to<const char*>;
                       }) {
    return item.GetName();
  } else if constexpr (requires { item.GetName().c_str(); }) {
    return item.GetName().c_str();
  } else if constexpr (requires {
                         { item.name } -> std::convertible_to<const char*>;
                       }) {
    return item.name;
  } else if constexpr (requires {
                         { item.name.name } -> std::convertible_to<const char*>;
                       }) {
    return item.name.name;  // an SName
  } else {
    return item.name.c_str();
  }
}

}  // namespace PointerArrayDetail

// A vector of pointers with checked positions: a position outside the array is fatal. By default
// the array owns its elements and hands them in and out as std::unique_ptr; with
// PointerArrayBorrowed it holds plain pointers and deletes nothing.
template <class T, class Deleter = std::default_delete<T>>
class PointerArray {
 public:
  static constexpr bool kBorrowed = std::is_same_v<Deleter, PointerArrayBorrowed>;
  using Handle = std::conditional_t<kBorrowed, T*, std::unique_ptr<T, Deleter>>;
  using const_iterator = typename std::vector<T*>::const_iterator;

  PointerArray() = default;
  PointerArray(const PointerArray&) = delete;
  PointerArray& operator=(const PointerArray&) = delete;
  PointerArray(PointerArray&& other) noexcept : items_(std::exchange(other.items_, {})) {}
  PointerArray& operator=(PointerArray&& other) noexcept {
    if (this != &other) {
      DeleteElements();
      items_ = std::exchange(other.items_, {});
    }
    return *this;
  }
  ~PointerArray() { DeleteElements(); }

  int Size() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }
  void Reserve(int count) { items_.reserve(count > 0 ? static_cast<size_t>(count) : 0); }

  T* At(int index) const {
    if (index < 0) FATAL_ERROR("Core/PointerArray", 70);
    if (index >= Size()) FATAL_ERROR("Core/PointerArray", 71);
    return items_[static_cast<size_t>(index)];
  }
  T* operator[](int index) const { return At(index); }
  T* Back() const { return At(Size() - 1); }

  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }

  void Add(Handle item) {
    items_.push_back(Raw(item));
    Release(item);
  }

  // Inserts before the index; the size itself appends.
  void InsertAt(Handle item, int index) {
    if (index < 0) FATAL_ERROR("Core/PointerArray", 354);
    if (index > Size()) FATAL_ERROR("Core/PointerArray", 355);
    items_.insert(items_.begin() + index, Raw(item));
    Release(item);
  }

  // TakeAt and RemoveAt both remove the element, move the later ones down and hand it back; they
  // differ only in the lines of their checks.
  Handle TakeAt(int index) {
    if (index < 0) FATAL_ERROR("Core/PointerArray", 110);
    if (index >= Size()) FATAL_ERROR("Core/PointerArray", 111);
    return Extract(index);
  }
  Handle RemoveAt(int index) {
    if (index < 0) FATAL_ERROR("Core/PointerArray", 288);
    if (index >= Size()) FATAL_ERROR("Core/PointerArray", 289);
    return Extract(index);
  }

  // Removes and hands back the last element.
  Handle PopBack() {
    if (items_.empty()) FATAL_ERROR("Core/PointerArray", 141);
    return Extract(Size() - 1);
  }

  // Position of the element, or -1.
  int IndexOf(const T* item) const {
    for (size_t i = 0; i < items_.size(); ++i) {
      if (items_[i] == item) return static_cast<int>(i);
    }
    return -1;
  }

  // Position of the first element in [first, last) whose name equals the text byte for byte, or
  // `last` when none does. A null name never matches, nor does a null text.
  int FindByName(const char* name, int first, int last) const {
    if (first < 0) first = 0;
    if (last > Size()) last = Size();
    if (name == nullptr) return last;
    for (int i = first; i < last; ++i) {
      const T* item = items_[static_cast<size_t>(i)];
      if (item == nullptr) continue;
      const char* itemName = PointerArrayDetail::NameOf(*item);
      if (itemName != nullptr && std::strcmp(itemName, name) == 0) return i;
    }
    return last;
  }
  // The same over the whole array: Size() when none matches.
  int FindByName(const char* name) const { return FindByName(name, 0, Size()); }
  int FindByName(const std::string& name) const { return FindByName(name.c_str()); }

  // The first element of that name, or null.
  T* FindItemByName(const char* name) const {
    const int index = FindByName(name);
    return index < Size() ? items_[static_cast<size_t>(index)] : nullptr;
  }

  // Deletes every element, first to last, and gives the storage back.
  void DeleteAllAndFree() {
    DeleteElements();
    std::vector<T*>().swap(items_);
  }

  // Deletes every element, first to last; the storage stays for the next load.
  void DeleteNamedItems() { DeleteElements(); }

 private:
  static T* Raw(const Handle& item) {
    if constexpr (kBorrowed) {
      return item;
    } else {
      return item.get();
    }
  }
  static void Release(Handle& item) {
    if constexpr (!kBorrowed) item.release();
  }

  Handle Extract(int index) {
    T* item = items_[static_cast<size_t>(index)];
    items_.erase(items_.begin() + index);
    return Handle(item);
  }

  void DeleteElements() {
    // Cleared first, so an element's destructor never sees itself in the array.
    std::vector<T*> items = std::exchange(items_, {});
    for (T* item : items) Deleter()(item);
    items_ = std::move(items);
    items_.clear();
  }

  std::vector<T*> items_;
};
