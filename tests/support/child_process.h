#pragma once
// Runs a case in a child process with a time limit, so a case that would hang fails instead of
// hanging the test run.
#include <functional>
#include <string>

struct ChildOutcome {
    bool finished = false;  // false: still running at the limit, and killed
    std::string failure;    // what the body answered ("" when it passed, or when it never finished)
};

// Forks; the child runs `body` and hands back its answer: "" for a pass, else what went wrong.
ChildOutcome run_in_child(const std::function<std::string()>& body, double limit_seconds = 5.0);
