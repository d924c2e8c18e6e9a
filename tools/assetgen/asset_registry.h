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
    // `source` is the repository whose records a family may read (the output root by default).
    explicit AssetOutput(std::filesystem::path root, std::filesystem::path source = {})
        : _root(std::move(root)), _source(source.empty() ? _root : std::move(source)) {}
    const std::filesystem::path& root() const { return _root; }
    const std::filesystem::path& source_root() const { return _source; }
    // Paths are relative to the repository root ("assets/platform/test_pattern.png"). A path
    // that leaves the root is refused. Answers whether the file was written.
    bool write_png(const std::string& relative, const Image& image);
    bool write_bytes(const std::string& relative, std::string_view bytes);
    const std::vector<std::string>& written() const { return _written; }

private:
    std::filesystem::path target(const std::string& relative);
    std::filesystem::path _root;
    std::filesystem::path _source;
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
