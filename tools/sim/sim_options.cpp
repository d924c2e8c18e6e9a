#include "tools/sim/sim_options.h"

#include <charconv>

namespace {
bool to_number(const std::string& text, long long& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

const char* SimOptions::usage() {
    return "usage: wendmoor-sim [--isles N] [--difficulty easy|medium|hard] [--seed S] [--runs R]\n"
           "                    [--data-root DIR] [--quiet]\n";
}

SimOptions SimOptions::parse(const std::vector<std::string>& args) {
    SimOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                o.errors.push_back(a + " needs " + what + ".");
                return nullptr;
            }
            return &args[++i];
        };
        long long n = 0;
        if (a == "--isles") {
            if (auto v = value("a number of isles")) {
                if (to_number(*v, n) && n >= 1 && n <= 1000) o.isles = static_cast<int>(n);
                else o.errors.push_back("--isles takes a whole number from 1 to 1000.");
            }
        } else if (a == "--difficulty") {
            if (auto v = value("easy, medium or hard")) {
                if (*v == "easy" || *v == "medium" || *v == "hard") o.difficulty = *v;
                else o.errors.push_back("--difficulty takes easy, medium or hard.");
            }
        } else if (a == "--seed") {
            if (auto v = value("a seed")) {
                if (to_number(*v, n) && n >= 1) o.seed = static_cast<uint64_t>(n);
                else o.errors.push_back("--seed takes a whole number of at least 1.");
            }
        } else if (a == "--runs") {
            if (auto v = value("a number of runs")) {
                if (to_number(*v, n) && n >= 1 && n <= 10000) o.runs = static_cast<int>(n);
                else o.errors.push_back("--runs takes a whole number from 1 to 10000.");
            }
        } else if (a == "--data-root") {
            if (auto v = value("a folder")) o.data_root = *v;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else {
            o.errors.push_back("Unknown argument \"" + a + "\".");
        }
    }
    return o;
}
