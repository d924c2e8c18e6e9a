/*
 * Forks a child that runs the body and writes its answer to a pipe, while the parent polls the
 * other end until end of file or the deadline. The parent closes its own copy of the write end
 * first, or end of file would never come. The child is reaped before the outcome is returned,
 * after a kill if time ran out.
 */
#include "tests/support/child_process.h"

#include <cerrno>
#include <chrono>
#include <csignal>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

ChildOutcome run_in_child(const std::function<std::string()>& body, double limit_seconds) {
    ChildOutcome outcome;
    int channel[2];
    if (::pipe(channel) != 0) {
        outcome.failure = "no pipe to the child";
        return outcome;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        outcome.failure = "no child process";
        return outcome;
    }
    if (pid == 0) {
        ::close(channel[0]);
        const std::string answer = body();
        // A leading byte tells a pass that says nothing from a child that died before answering.
        const std::string message = "!" + answer;
        // write may take only part of the message, so the loop continues from where it stopped.
        std::size_t done = 0;
        while (done < message.size()) {
            ssize_t n = ::write(channel[1], message.data() + done, message.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double>(limit_seconds);
    std::string received;
    bool closed = false;
    while (!closed) {
        // Worked out anew on each pass, so that interrupted calls and partial reads do not extend
        // the limit.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        pollfd p{channel[0], POLLIN, 0};
        int ready = ::poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char buffer[512];
        ssize_t n = ::read(channel[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) closed = true;
        else received.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(channel[0]);
    int status = 0;
    if (!closed) ::kill(pid, SIGKILL);
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!closed) return outcome;
    outcome.finished = true;
    // "!" alone gives an empty failure, a pass; "!bad" gives "bad"; nothing received means the
    // child ended before it could answer.
    if (received.empty() || received[0] != '!') outcome.failure = "the child ended without answering";
    else outcome.failure = received.substr(1);
    return outcome;
}
