#pragma once

#include <string>

namespace engine {

// An object's tag, interned: each distinct text is stored once for the whole process, so that
// two tags compare as two pointers.
class Tag {
  public:
    Tag() : Tag(Of("Untagged")) {}
    static Tag Of(const std::string& name);

    const std::string& Name() const { return *name_; }
    friend bool operator==(Tag a, Tag b) { return a.name_ == b.name_; }

  private:
    explicit Tag(const std::string* name) : name_(name) {}
    const std::string* name_;
};

}  // namespace engine
