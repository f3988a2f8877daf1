// The start of the program against the start of a small system command:
// `cometeph --version` and `/bin/true` run one after the other, many pairs,
// so that both meet the same moments of a shared machine; the ratio of the
// two medians is the figure (bench/README.md).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace {

// The wall-clock seconds from starting the command to its end, its output
// thrown away; negative if it could not run or failed.
double runOnce(const char* program, const char* argument) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    char* const argv[] = {const_cast<char*>(program), const_cast<char*>(argument), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = 0;
    const bool ran = posix_spawn(&pid, program, &actions, nullptr, argv, environ) == 0 &&
                     waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    return ran ? std::chrono::duration<double>(end - start).count() : -1.0;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_VersionAgainstTrue(benchmark::State& state) {
    std::vector<double> program, command;
    for (auto _ : state) {
        const double p = runOnce(COMETEPH_BINARY, "--version");
        const double t = runOnce("/bin/true", nullptr);
        if (p < 0 || t < 0) {
            state.SkipWithError("cometeph --version or /bin/true did not run");
            return;
        }
        program.push_back(p);
        command.push_back(t);
    }
    const double p = median(program), t = median(command);
    state.counters["cometeph_ms"] = p * 1e3;
    state.counters["true_ms"] = t * 1e3;
    state.counters["ratio"] = p / t;
}
BENCHMARK(BM_VersionAgainstTrue)->Iterations(1000)->Unit(benchmark::kMillisecond);

}  // namespace
