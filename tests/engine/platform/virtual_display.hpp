#pragma once
// A display for window tests: the one in DISPLAY when there is one, else a private Xvfb server
// started for the test and stopped afterwards. Xvfb reports its display number once it accepts
// connections (-displayfd), so the test neither guesses numbers nor waits on a timer.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace platform_test {

class VirtualDisplay {
public:
    VirtualDisplay() {
        if (const char* d = ::getenv("DISPLAY"); d && *d) {
            ready_ = true;
            return;
        }
        int fds[2];
        if (::pipe(fds) != 0) {
            why_ = "no pipe for Xvfb";
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            const int devnull = ::open("/dev/null", O_WRONLY);
            if (devnull >= 0) ::dup2(devnull, 2);  // Xvfb's start-up chatter
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        if (pid_ < 0) {
            ::close(fds[0]);
            why_ = "cannot start Xvfb";
            return;
        }
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        // Xvfb writes the number and a newline; end of file means it failed to start.
        while (::poll(&p, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (number.empty()) {
            why_ = "Xvfb is not installed or did not start (install xvfb)";
            Stop();
            return;
        }
        ::setenv("DISPLAY", (":" + number).c_str(), 1);
        ownDisplay_ = true;
        ready_ = true;
    }
    ~VirtualDisplay() {
        if (ownDisplay_) ::unsetenv("DISPLAY");
        Stop();
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool ready() const { return ready_; }
    const std::string& whyNot() const { return why_; }

private:
    void Stop() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
            pid_ = -1;
        }
    }
    pid_t pid_ = -1;
    bool ready_ = false;
    bool ownDisplay_ = false;
    std::string why_;
};

}  // namespace platform_test
