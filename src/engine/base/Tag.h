#pragma once

#include <cstdint>
#include <string>

namespace engine {

// An object's tag, interned: each distinct text is stored once for the whole process, so that
// two tags compare as two pointers. Tags are numbered in the order they were first named.
class Tag {
  public:
    Tag() : Tag(Of("Untagged")) {}
    static Tag Of(const std::string& name);

    const std::string& Name() const { return entry_->name; }
    uint32_t Index() const { return entry_->index; }
    friend bool operator==(Tag a, Tag b) { return a.entry_ == b.entry_; }

  private:
    struct Entry {
        std::string name;
        uint32_t index;
    };
    explicit Tag(const Entry* entry) : entry_(entry) {}
    const Entry* entry_;
};

}  // namespace engine
