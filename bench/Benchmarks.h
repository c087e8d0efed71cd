#pragma once

#include <string>

namespace bench {

// Registered from main so that the contact contenders run side by side for each count.
void RegisterContactBenchmarks();
void RegisterWorldBenchmarks();
void RegisterStageBenchmarks();

// A check that does not hold: written out at once, and the program ends with a failure once
// every benchmark has run and reported.
void CheckFailed(const std::string& what);
bool AnyCheckFailed();

}  // namespace bench
