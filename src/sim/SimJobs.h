#pragma once

#include <string>
#include <vector>

#include "engine/base/Result.h"
#include "sim/SimRunner.h"

namespace sim {

// Plays the runs of one simulation in worker processes. The game keeps class-wide state
// (engine::ClassState and the platform services) per process, so a run needs a process of its
// own to be alone with it; a forked worker starts from the parent's state before any world
// exists, takes runs one at a time from a counter the workers share and sends their results
// back as JSON lines over a pipe. The parent puts them back in seed order, so the report is the
// same for every number of jobs.
class SimJobs {
  public:
    // The machine's cores (at least 1).
    static int Cores();
    // The worker processes the runs of `options` are played in: its --jobs (the machine's
    // cores when none is given), no more than there are runs.
    static int Jobs(const SimOptions& options);

    // Plays runs seed, seed + 1, ... of `options` with up to `jobs` workers; the results in seed
    // order, cut after the first run that stopped early, as one process playing them would.
    static std::vector<SimResult> Play(const SimOptions& options, int jobs,
                                       const SimRunner::Progress& progress = {});

    // One run's result as one line of JSON and back: what a worker hands to its parent.
    static std::string Encode(const SimResult& result);
    static engine::Result<SimResult> Decode(const std::string& line);
};

}  // namespace sim
