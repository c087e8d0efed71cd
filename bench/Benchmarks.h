#pragma once

namespace bench {

// Registered from main so that the contact contenders run side by side for each count.
void RegisterContactBenchmarks();
void RegisterWorldBenchmarks();
void RegisterStageBenchmarks();

}  // namespace bench
