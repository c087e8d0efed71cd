#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace engine {
class World;
}

namespace frontend {

// A fingerprint of the game's state, to tell whether two runs ended the same: FNV-1a (64 bits)
// over a fixed walk of the world. In order: the world's clocks and counters (game and real
// seconds, frames, fixed steps, time scale, active scene, screen size), every live object in
// the world's order (name, tag, whether it is active, local position, rotation and scale as
// their bits), the text of every text element, then every stored preference by key (the
// wallet, the level reached, the settings...). Strings go in with their length first, numbers
// as their little-endian bytes.
class StateHash {
  public:
    static uint64_t Of(engine::World& world);
    // 16 lower-case hex digits. Here, so that the replay file's reader alone can write them.
    static std::string Hex(uint64_t hash) {
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
        return hex;
    }

    void Bytes(const void* data, size_t size);
    void Text(const std::string& text);
    template <class T>
    void Value(T value) {
        Bytes(&value, sizeof value);  // every machine the game runs on is little-endian
    }
    uint64_t Get() const { return hash_; }

  private:
    uint64_t hash_ = 0xcbf29ce484222325ull;  // FNV-1a's offset basis
};

}  // namespace frontend
