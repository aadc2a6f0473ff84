// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// Runs a command several times and prints its median peak resident memory in KiB, read from
// the kernel's account of the finished child.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s RUNS COMMAND [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    // atoi gives 0 for text that is no number, which becomes one run.
    const int runs = std::max(1, std::atoi(argv[1]));
    std::vector<long> peaks;
    for (int i = 0; i < runs; ++i) {
        const pid_t child = ::fork();
        if (child < 0) {
            std::perror("fork");
            return 2;
        }
        if (child == 0) {
            ::execvp(argv[2], argv + 2);
            // Reached only when execvp fails. _exit ends the child without running the parent's
            // exit handlers or flushing its copied buffers.
            std::perror(argv[2]);
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        // wait4 reports this child's own usage, where RUSAGE_CHILDREN would give the largest of
        // all children so far.
        if (::wait4(child, &status, 0, &usage) != child) {
            std::perror("wait4");
            return 2;
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "%s failed (status %d)\n", argv[2], status);
            return 1;
        }
        peaks.push_back(usage.ru_maxrss);
    }
    std::sort(peaks.begin(), peaks.end());
    // Five runs give the third smallest; four give the upper middle, index 2.
    std::printf("%ld\n", peaks[peaks.size() / 2]);
    return 0;
}
