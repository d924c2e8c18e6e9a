#pragma once
// An interned string: settings keys, reasons, ids and roles compare and hash by pointer.
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

class Name {
public:
    Name() = default;
    Name(std::string_view text);          // NOLINT(google-explicit-constructor): names read like strings
    Name(const char* text) : Name(std::string_view(text ? text : "")) {}
    Name(const std::string& text) : Name(std::string_view(text)) {}

    const std::string& str() const { return *_text; }
    const char* c_str() const { return _text->c_str(); }
    bool empty() const { return _text->empty(); }
    std::size_t hash() const { return std::hash<const void*>{}(_text); }

    friend bool operator==(Name a, Name b) { return a._text == b._text; }
    friend bool operator!=(Name a, Name b) { return a._text != b._text; }
    // Ordering by text keeps sorted containers and dumps stable across runs.
    friend bool operator<(Name a, Name b) { return *a._text < *b._text; }
    friend std::ostream& operator<<(std::ostream& os, Name n) { return os << n.str(); }

private:
    static const std::string* empty_text();
    const std::string* _text = empty_text();
};

template <>
struct std::hash<Name> {
    std::size_t operator()(Name n) const noexcept { return n.hash(); }
};
