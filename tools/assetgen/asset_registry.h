#pragma once
// The asset families assetgen can make. Each family lives in one source file and registers
// itself with ASSETGEN_FAMILY; it writes its files under the output root, deterministically.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class Image;

class AssetOutput {
public:
    explicit AssetOutput(std::filesystem::path root) : _root(std::move(root)) {}
    const std::filesystem::path& root() const { return _root; }
    // Paths are relative to the repository root ("assets/platform/test_pattern.png"). A path
    // that leaves the root is refused. Answers whether the file was written.
    bool write_png(const std::string& relative, const Image& image);
    bool write_bytes(const std::string& relative, std::string_view bytes);
    const std::vector<std::string>& written() const { return _written; }

private:
    std::filesystem::path target(const std::string& relative);
    std::filesystem::path _root;
    std::vector<std::string> _written;
};

class AssetRegistry {
public:
    using Make = std::function<bool(AssetOutput&)>;
    struct Family {
        std::string name;
        std::string help;
        Make make;
    };

    static AssetRegistry& instance();
    bool add(std::string name, std::string help, Make make);
    const std::vector<Family>& families() const { return _families; }
    const Family* find(std::string_view name) const;

private:
    std::vector<Family> _families;
};

#define ASSETGEN_FAMILY(ident, help, fn) \
    static const bool assetgen_family_##ident = AssetRegistry::instance().add(#ident, help, fn)
