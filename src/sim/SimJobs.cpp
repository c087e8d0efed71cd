/*
 * Spreads the runs of a simulation over forked processes and gathers their results over one pipe
 * per worker. Workers draw run numbers from a counter in shared memory and write each result as a
 * line holding the number, a space and JSON. Play reads the pipes until all are closed, reaps the
 * workers and then builds the list in seed order. If shared memory or a worker cannot be had, it
 * plays the runs one after another in this process instead.
 */
#include "sim/SimJobs.h"

#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <map>
#include <new>
#include <nlohmann/json.hpp>

namespace sim {

namespace {

using json = nlohmann::ordered_json;

// The keys must match those StageFrom reads: a field added to one has to be added to the other, or
// it is lost or fails to decode.
json StageJson(const StageResult& s) {
    return {{"seed", s.seed},       {"level", s.level},          {"stage", s.stage},
            {"outcome", s.outcome}, {"seconds", s.seconds},      {"tiles", s.tiles},
            {"units", s.units},     {"beaten", s.enemiesBeaten}, {"money", s.money},
            {"lostTo", s.lostTo}};
}

// `at` throws on a missing key instead of giving a default; Decode catches that and reports the
// whole line as failed.
StageResult StageFrom(const json& j) {
    StageResult s;
    s.seed = j.at("seed").get<uint32_t>();
    s.level = j.at("level").get<int>();
    s.stage = j.at("stage").get<int>();
    s.outcome = j.at("outcome").get<std::string>();
    s.seconds = j.at("seconds").get<double>();
    s.tiles = j.at("tiles").get<int>();
    s.units = j.at("units").get<int>();
    s.enemiesBeaten = j.at("beaten").get<int>();
    s.money = j.at("money").get<int>();
    s.lostTo = j.at("lostTo").get<std::string>();
    return s;
}

// Writes all of `text`, through short writes and interruptions.
bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        // A signal that arrives before any byte was written is no failure, so the same rest is
        // tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The options of the run `i` of `options`: one run, from its own seed.
SimOptions RunOptions(const SimOptions& options, int i) {
    SimOptions one = options;
    // The sum is unsigned and wraps: the run after seed 4294967295 uses seed 0.
    one.seed = options.seed + static_cast<uint32_t>(i);
    one.runs = 1;
    return one;
}

// A worker: takes the next run not yet taken from the counter the workers share, plays it and
// writes its result as a line, until every run is taken. A long run keeps one worker busy while
// the others play on.
[[noreturn]] void Work(const SimOptions& options, std::atomic<int>& next, int fd) {
    const int runs = std::max(1, options.runs);
    bool ok = true;
    // fetch_add gives each number to a single worker. With 3 runs and 2 workers, numbers 0 to 2
    // are played, and the next ones drawn, 3 and 4, tell both workers to stop.
    for (int i = next.fetch_add(1); i < runs && ok; i = next.fetch_add(1)) {
        const SimResult r = SimRunner{RunOptions(options, i)}.Run();
        ok = WriteAll(fd, std::to_string(i) + ' ' + SimJobs::Encode(r) + '\n');
        // Only this worker stops; the others go on. Lower run numbers were drawn before this one,
        // so Play still receives them unless a worker fails.
        if (!r.aborted.empty()) break;  // the runs after it are not reported
    }
    close(fd);
    // Leave without the parent's exit handlers and buffers: they are the parent's to run.
    _exit(ok ? 0 : 1);
}

// The parent's record of one child: `fd` is the read end of its pipe, -1 once closed, and
// `pending` holds received bytes that do not yet form a whole line.
struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::string pending;
};

}  // namespace

int SimJobs::Jobs(const SimOptions& options) {
    // With --jobs 8 and 3 runs this gives 3, as further workers would find nothing to take. A run
    // count below 1 is treated as 1.
    return std::clamp(options.jobs > 0 ? options.jobs : Cores(), 1, std::max(1, options.runs));
}

int SimJobs::Cores() {
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<int>(n) : 1;
}

// `dump` without an indent writes no line breaks and escapes those inside strings, so a newline
// can mark the end of a result in the pipe.
std::string SimJobs::Encode(const SimResult& r) {
    json stages = json::array();
    for (const StageResult& s : r.stages) stages.push_back(StageJson(s));
    const json j = {{"stages", stages},
                    {"levelsPlayed", r.levelsPlayed},
                    {"levelsWon", r.levelsWon},
                    {"bankedMoney", r.bankedMoney},
                    {"reachedLevel", r.reachedLevel},
                    {"bonusPresses", r.bonusPresses},
                    {"adsWatched", r.adsWatched},
                    {"rewards", r.rewards},
                    {"logErrors", r.logErrors},
                    {"gameSeconds", r.gameSeconds},
                    {"aborted", r.aborted}};
    return j.dump();
}

// Broken JSON, missing keys and wrong types all become a Failure carrying the parser's message, so
// callers need not catch JSON exceptions.
engine::Result<SimResult> SimJobs::Decode(const std::string& line) {
    try {
        const json j = json::parse(line);
        SimResult r;
        for (const json& s : j.at("stages")) r.stages.push_back(StageFrom(s));
        r.levelsPlayed = j.at("levelsPlayed").get<int>();
        r.levelsWon = j.at("levelsWon").get<int>();
        r.bankedMoney = j.at("bankedMoney").get<int>();
        r.reachedLevel = j.at("reachedLevel").get<int>();
        r.bonusPresses = j.at("bonusPresses").get<int>();
        r.adsWatched = j.at("adsWatched").get<int>();
        r.rewards = j.at("rewards").get<int>();
        r.logErrors = j.at("logErrors").get<int>();
        r.gameSeconds = j.at("gameSeconds").get<double>();
        r.aborted = j.at("aborted").get<std::string>();
        return engine::Result<SimResult>::Success(std::move(r));
    } catch (const nlohmann::json::exception& e) {
        return engine::Result<SimResult>::Failure(std::string("a worker's result: ") + e.what());
    }
}

std::vector<SimResult> SimJobs::Play(const SimOptions& options, int jobs,
                                     const SimRunner::Progress& progress) {
    const int runs = std::max(1, options.runs);
    jobs = std::clamp(jobs, 1, runs);
    std::vector<SimResult> results;
    // A single job needs no fork and can show progress within a run: halfway through the third of
    // 4 runs the bar gets (2 + 0.5) / 4 = 0.625.
    if (jobs == 1) {
        for (int i = 0; i < runs; ++i) {
            const SimOptions one = RunOptions(options, i);
            SimRunner::Progress part;
            if (progress)
                part = [&progress, i, runs](double done, const std::string& what) {
                    progress((i + done) / runs, what);
                };
            results.push_back(SimRunner{one}.Run(part));
            if (!results.back().aborted.empty()) break;
        }
        return results;
    }

    // The counter of runs taken, in memory the forked workers share.
    static_assert(std::atomic<int>::is_always_lock_free);
    void* shared = mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) return Play(options, 1, progress);
    auto* next = new (shared) std::atomic<int>(0);

    std::fflush(nullptr);  // nothing buffered is written twice
    std::vector<Worker> workers;
    for (int k = 0; k < jobs; ++k) {
        int fds[2];
        if (pipe(fds) != 0) break;
        const pid_t pid = fork();
        if (pid < 0) {
            close(fds[0]);
            close(fds[1]);
            break;
        }
        if (pid == 0) {
            close(fds[0]);
            // Read ends of earlier workers are inherited by the fork. Left open, they would keep
            // those pipes alive after the parent's death, and a writer could block on a full pipe
            // instead of failing.
            for (const Worker& w : workers) close(w.fd);
            Work(options, *next, fds[1]);
        }
        // The parent must drop its copy of the write end, or the read loop would never see the end
        // of the pipe and would wait forever.
        close(fds[1]);
        workers.push_back({pid, fds[0], {}});
    }
    if (workers.size() != static_cast<size_t>(jobs)) {
        // Not every worker could start: play every run here instead, as one job would.
        for (Worker& w : workers) {
            // Killed and reaped before starting over, so no worker keeps playing beside the parent
            // and none is left as a zombie. Their results are never read, so no run is counted
            // twice.
            kill(w.pid, SIGKILL);
            close(w.fd);
            waitpid(w.pid, nullptr, 0);
        }
        munmap(shared, sizeof(std::atomic<int>));
        return Play(options, 1, progress);
    }

    std::map<int, SimResult> byRun;
    bool broken = false;
    size_t open = workers.size();
    while (open > 0) {
        std::vector<pollfd> polls;
        // Closed pipes are left out, so each polled descriptor belongs to exactly one worker and
        // the lookup below always finds it.
        for (const Worker& w : workers)
            if (w.fd >= 0) polls.push_back({w.fd, POLLIN, 0});
        if (poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR) continue;
            broken = true;
            break;
        }
        for (const pollfd& p : polls) {
            // A hang-up is read too: data may still be waiting in the pipe, and the end shows only
            // when a read returns nothing.
            if ((p.revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
            Worker& w = *std::find_if(workers.begin(), workers.end(),
                                      [&p](const Worker& x) { return x.fd == p.fd; });
            char buffer[65536];
            const ssize_t n = read(w.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                close(w.fd);
                w.fd = -1;
                --open;
                continue;
            }
            w.pending.append(buffer, static_cast<size_t>(n));
            // Reads do not respect line ends. If "3 {...}", a newline and "4 {" arrive together,
            // run 3 is decoded and "4 {" stays in `pending` until the rest comes.
            for (size_t end; (end = w.pending.find('\n')) != std::string::npos;) {
                const std::string line = w.pending.substr(0, end);
                w.pending.erase(0, end + 1);
                const size_t space = line.find(' ');
                engine::Result<SimResult> decoded =
                    space == std::string::npos ? engine::Result<SimResult>::Failure("no run number")
                                               : Decode(line.substr(space + 1));
                if (!decoded) {
                    broken = true;
                    continue;
                }
                SimResult r = std::move(decoded).Value();
                const int i = std::stoi(line.substr(0, space));
                // The options are not part of the JSON, so they are rebuilt from the run number.
                r.options = RunOptions(options, i);
                byRun[i] = std::move(r);
                if (progress) progress(static_cast<double>(byRun.size()) / runs, "runs played");
            }
        }
    }
    // Pipes still open after a failed poll are closed before waiting; otherwise a worker blocked
    // on a full pipe would never exit and waitpid would hang.
    for (Worker& w : workers) {
        if (w.fd >= 0) close(w.fd);
        int status = 0;
        if (waitpid(w.pid, &status, 0) != w.pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            broken = true;
    }

    munmap(shared, sizeof(std::atomic<int>));

    // In seed order, up to the first gap or the first run that stopped early.
    for (int i = 0; i < runs; ++i) {
        // If runs 0, 1 and 3 were reported, the result holds 0, 1 and a failed entry for 2; run 3
        // is dropped, as a single process would not have got past the failure.
        const auto it = byRun.find(i);
        if (it == byRun.end()) {
            SimResult missing;
            missing.options = RunOptions(options, i);
            missing.aborted = broken ? "a worker process failed before reporting this run"
                                     : "no worker reported this run";
            results.push_back(std::move(missing));
            break;
        }
        results.push_back(std::move(it->second));
        if (!results.back().aborted.empty()) break;
    }
    return results;
}

}  // namespace sim
