#pragma once

// Cold starts measured in a new process: the benchmark runs itself again as
// a child, which prints the CLOCK_MONOTONIC times it reached, and the parent
// reads them against the moment it spawned the child.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <string>
#include <vector>

extern char** environ;

// Shared by parent and child: CLOCK_MONOTONIC is one clock for the whole machine.
inline long long NowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

struct ChildRun {
    bool ok = false;        // spawned and exited with 0
    long long startNs = 0;  // NowNs() just before the spawn
    std::string out;        // what the child printed
    rusage usage{};         // the child's own figures (all its threads)
};

// Runs `self` with `args` (argv[1] on) and waits for it to end.
inline ChildRun RunChild(const char* self, std::vector<std::string> args) {
    ChildRun run;
    int out[2];
    if (pipe(out) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    args.insert(args.begin(), self);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    run.startNs = NowNs();
    const int spawned = posix_spawn(&pid, self, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    char buf[128];
    for (ssize_t n; spawned == 0 && (n = read(out[0], buf, sizeof buf)) > 0;)
        run.out.append(buf, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    run.ok = spawned == 0 && wait4(pid, &status, 0, &run.usage) == pid && WIFEXITED(status) &&
             WEXITSTATUS(status) == 0;
    return run;
}
