#include "platform/core/name.h"

#include <mutex>
#include <unordered_set>

namespace {

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

struct Table {
    std::mutex mutex;
    // Node-based set: element addresses stay put for the life of the process.
    std::unordered_set<std::string, TextHash, std::equal_to<>> texts;

    const std::string* intern(std::string_view text) {
        std::lock_guard lock(mutex);
        auto it = texts.find(text);  // a known name is found without building a string
        if (it == texts.end()) it = texts.emplace(text).first;
        return &*it;
    }
};

Table& table() {
    static Table* t = new Table();  // never destroyed: names outlive every static
    return *t;
}

}  // namespace

const std::string* Name::empty_text() {
    static const std::string* empty = table().intern({});
    return empty;
}

Name::Name(std::string_view text) : _text(text.empty() ? empty_text() : table().intern(text)) {}
