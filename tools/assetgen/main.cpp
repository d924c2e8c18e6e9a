// assetgen: makes the committed art and sounds. `assetgen all --out .` rewrites them all;
// `assetgen NAME --out DIR` one family; `assetgen all --check ROOT` makes them in a scratch
// folder and compares each file byte for byte with the one under ROOT; `assetgen list`.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/log.h"
#include "tools/assetgen/asset_registry.h"

namespace {
// Hands back 2, the status for a bad command line, so main can write `return usage()`. Status 1 is
// kept for a family that failed or a file that differs.
int usage() {
    std::fputs("Usage: assetgen (all | list | FAMILY...) [--out DIR | --check ROOT]\n", stderr);
    return 2;
}

std::filesystem::path scratch_folder() {
    // The random suffix makes it unlikely that two runs at once share a folder and mix their
    // files.
    std::random_device rd;
    auto p = std::filesystem::temp_directory_path() / ("assetgen-" + std::to_string(rd()));
    std::filesystem::create_directories(p);
    return p;
}

bool same_bytes(const std::filesystem::path& a, const std::filesystem::path& b) {
    constexpr size_t MAX = 64 << 20;
    FileReadResult ra = read_file(a, MAX), rb = read_file(b, MAX);
    // A file that cannot be read counts as different, so one missing from the committed tree is
    // reported too.
    return ra.ok && rb.ok && ra.data == rb.data;
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> names;
    std::filesystem::path out = ".", check;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option takes the next argument whatever it is. As the last argument it has no value,
        // falls to the `--` test below and ends in the usage text.
        if ((a == "--out" || a == "--check") && i + 1 < argc) (a == "--out" ? out : check) = argv[++i];
        else if (a.rfind("--", 0) == 0) return usage();
        else names.push_back(a);
    }
    auto& registry = AssetRegistry::instance();
    if (names.empty()) return usage();
    if (names.size() == 1 && names[0] == "list") {
        for (const auto& f : registry.families()) std::printf("%-16s %s\n", f.name.c_str(), f.help.c_str());
        return 0;
    }
    // Every name is looked up before any family runs, so a misspelt one ends the program with
    // nothing made.
    std::vector<const AssetRegistry::Family*> chosen;
    for (const auto& n : names) {
        if (n == "all") {
            for (const auto& f : registry.families()) chosen.push_back(&f);
        } else if (const auto* f = registry.find(n)) {
            chosen.push_back(f);
        } else {
            log_error("assetgen: there is no asset family \"%s\".", n.c_str());
            return 2;
        }
    }
    // With --check the files go to the scratch folder and --out has no effect.
    std::filesystem::path root = check.empty() ? out : scratch_folder();
    AssetOutput output(root, check.empty() ? out : check);
    bool ok = true;
    for (const auto* f : chosen) {
        // A failed family does not stop the others; it only turns the exit status to 1.
        if (!f->make(output)) {
            log_error("assetgen: the family \"%s\" failed.", f->name.c_str());
            ok = false;
        }
    }
    if (!check.empty()) {
        int differing = 0;
        // The comparison starts from the files just made, so a committed file that no chosen
        // family writes goes unnoticed.
        for (const auto& rel : output.written()) {
            if (!same_bytes(root / rel, check / rel)) {
                log_error("assetgen: \"%s\" differs from the committed file (run make assets).", rel.c_str());
                ++differing;
            }
        }
        // The error_code overload does not throw for a file system error, so a failed clean-up
        // leaves the result of the check as it was.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
        std::printf("assetgen: %zu files compared, %d differ\n", output.written().size(), differing);
        if (differing) ok = false;
    } else {
        for (const auto& rel : output.written()) std::printf("%s\n", rel.c_str());
    }
    return ok ? 0 : 1;
}
