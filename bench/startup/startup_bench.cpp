// Start-up to the first frame, program against program. Each program is started in
// turn (the order rotating every round) with ZARNITH_FIRST_PAINT set; it prints the
// monotonic clock once its main window's first frame is painted (platform/ui/
// firstPaint.h), and is then killed. The time reported is that clock minus the
// clock read here just before the start.
//
//   bin/startup_bench [--runs 21] [--warmup 2] NAME=PROGRAM [NAME=PROGRAM ...]
//   e.g. QT_QPA_PLATFORM=offscreen bin/startup_bench minimal=bin/startup_minimal_mdi game=bin/zarnith
//   or on an X display:  Xvfb :57 & DISPLAY=:57 bin/startup_bench minimal=... game=...
// The first program named is the yardstick; several builds of the game can be
// measured side by side in one run (before=<other build>/bin/zarnith after=...).
//
// Both clocks are CLOCK_MONOTONIC, shared by every process of the machine, so no
// clock of the child's own start is needed: /proc/<pid>/stat counts a start only in
// ticks of 10 ms, too coarse here. posix_spawn returns only once the program has been
// executed (the child shares the parent's memory until then), so the start costs the
// same small fraction of a millisecond for every program measured. Warm-up rounds are
// run first and dropped: the figures are those of a warm file cache.
//
// Reported per program: min / median / max in milliseconds, and the ratio of its
// median to the first program's.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Program {
    std::string name;
    std::string path;
    std::vector<double> times;
};

long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Milliseconds from the start of `path` to its first painted frame; nothing when it
// ends or stays silent for `timeoutMs`.
std::optional<double> measure(const std::string& path, int timeoutMs) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "ZARNITH_FIRST_PAINT=", 20) != 0)
            env.emplace_back(*e);
    env.emplace_back("ZARNITH_FIRST_PAINT=1");
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = path;
    char* argv[] = {program.data(), nullptr};

    pid_t pid = 0;
    const long long start = monotonicNs();
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        std::fprintf(stderr, "startup_bench: cannot start %s: %s\n", path.c_str(), std::strerror(spawned));
        return std::nullopt;
    }

    std::optional<double> result;
    std::string text;
    const long long deadline = start + static_cast<long long>(timeoutMs) * 1000000LL;
    while (!result) {
        const long long left = (deadline - monotonicNs()) / 1000000LL;
        pollfd p{out[0], POLLIN, 0};
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0)
            break;
        char buffer[4096];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        text.append(buffer, static_cast<size_t>(n));
        const std::string key = "first-paint-ns ";
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
            const size_t end = text.find('\n', at);
            if (end == std::string::npos)
                break;
            const long long painted = std::atoll(text.c_str() + at + key.size());
            result = static_cast<double>(painted - start) / 1e6;
            break;
        }
    }
    kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    close(out[0]);
    return result;
}

double quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    const double at = q * static_cast<double>(v.size() - 1);
    const size_t low = static_cast<size_t>(at);
    const size_t high = std::min(low + 1, v.size() - 1);
    return v[low] + (v[high] - v[low]) * (at - static_cast<double>(low));
}

int usage() {
    std::fprintf(stderr, "usage: startup_bench [--runs N] [--warmup N] [--timeout MS] NAME=PROGRAM...\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    int runs = 21;
    int warmup = 2;
    int timeoutMs = 20000;
    std::vector<Program> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--runs" || arg == "--warmup" || arg == "--timeout") && i + 1 < argc) {
            const int value = std::atoi(argv[++i]);
            (arg == "--runs" ? runs : arg == "--warmup" ? warmup : timeoutMs) = value;
        } else if (const size_t eq = arg.find('='); eq != std::string::npos && eq > 0) {
            programs.push_back({arg.substr(0, eq), arg.substr(eq + 1), {}});
        } else {
            return usage();
        }
    }
    if (programs.empty() || runs < 1 || warmup < 0)
        return usage();

    const size_t count = programs.size();
    for (int round = 0; round < warmup + runs; ++round)
        for (size_t i = 0; i < count; ++i) {
            Program& p = programs[(i + static_cast<size_t>(round)) % count];
            const std::optional<double> ms = measure(p.path, timeoutMs);
            if (!ms) {
                std::fprintf(stderr, "startup_bench: %s printed no first frame\n", p.path.c_str());
                return 1;
            }
            if (round >= warmup)
                p.times.push_back(*ms);
        }

    const char* platform = std::getenv("QT_QPA_PLATFORM");
    std::printf("start-up to the first frame, %d runs each after %d warm-up rounds (QT_QPA_PLATFORM=%s)\n",
                runs, warmup, platform ? platform : "default");
    std::printf("%-16s %9s %9s %9s %9s\n", "program", "min ms", "median ms", "max ms", "ratio");
    const double reference = quantile(programs.front().times, 0.5);
    for (const Program& p : programs) {
        const double median = quantile(p.times, 0.5);
        std::printf("%-16s %9.1f %9.1f %9.1f %9.2f\n", p.name.c_str(),
                    *std::min_element(p.times.begin(), p.times.end()), median,
                    *std::max_element(p.times.begin(), p.times.end()), median / reference);
    }
    return 0;
}
