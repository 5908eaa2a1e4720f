#pragma once

// A forked child for tests that need a second process: one that commits until
// it is killed, a second copy of the game, another program holding a lock.
// The child talks back through a pipe, can be held at a gate until the parent
// lets it go on, and dies with the parent.

#include <signal.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>

#include "engine/core/log.h"

namespace eng::test {

class ChildProcess {
  public:
    // What the child runs; it ends with _exit(0) when `body` returns. `report`
    // writes to the parent; `gate` returns once the parent called Open().
    struct Channel {
        int toParent;
        int fromParent;
        bool Report(const void* data, size_t n) const {
            return write(toParent, data, n) == static_cast<ssize_t>(n);
        }
        bool Report(const std::string& s) const { return Report(s.data(), s.size()); }
        void Gate() const {
            char c;
            while (read(fromParent, &c, 1) < 0 && errno == EINTR) {
            }
        }
    };

    explicit ChildProcess(const std::function<void(const Channel&)>& body) {
        int up[2], down[2];
        if (pipe(up) != 0) return;
        if (pipe(down) != 0) {
            close(up[0]);
            close(up[1]);
            return;
        }
        pid_ = fork();
        if (pid_ < 0) {
            for (int fd : {up[0], up[1], down[0], down[1]})
                close(fd);
            return;
        }
        if (pid_ == 0) {
            close(up[0]);
            close(down[1]);
#ifdef __linux__
            prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a crashed parent
#endif
            log::SetPrinting(false);
            body(Channel{up[1], down[0]});
            // _exit: no atexit handlers, no flushing of the parent's buffers, no leak report.
            _exit(0);
        }
        close(up[1]);
        close(down[0]);
        fromChild_ = up[0];
        toChild_ = down[1];
    }
    ~ChildProcess() {
        Kill();
        Wait();
        if (fromChild_ >= 0) close(fromChild_);
        if (toChild_ >= 0) close(toChild_);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const {
        return pid_ > 0;
    }

    // Lets the child past its gate.
    void Open() {
        if (toChild_ < 0) return;
        const char c = 1;
        if (write(toChild_, &c, 1) != 1) {
        }
        close(toChild_);
        toChild_ = -1;
    }
    // Reads exactly `n` bytes; false when the child closed the pipe first.
    bool Read(void* data, size_t n) {
        auto* p = static_cast<char*>(data);
        while (n > 0) {
            const ssize_t got = read(fromChild_, p, n);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            p += got;
            n -= static_cast<size_t>(got);
        }
        return true;
    }
    // Reads until `delimiter` (dropped) or the end of the pipe.
    std::string ReadUntil(char delimiter) {
        std::string out;
        char c;
        while (Read(&c, 1) && c != delimiter)
            out += c;
        return out;
    }
    void Kill() {
        if (pid_ > 0 && !reaped_) kill(pid_, SIGKILL);
    }
    // The raw wait status; waits once.
    int Wait() {
        if (pid_ > 0 && !reaped_) {
            while (waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
            }
            reaped_ = true;
        }
        return status_;
    }

  private:
    pid_t pid_ = -1;
    int fromChild_ = -1;
    int toChild_ = -1;
    int status_ = 0;
    bool reaped_ = false;
};

}  // namespace eng::test
