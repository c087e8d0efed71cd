#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The entry points every fuzz target defines; libFuzzer calls them, or ReplayMain.cpp does
// where there is no libFuzzer (g++).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

inline std::string Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}
