#include "platform/engine_info/copyright_file.h"

#include <cctype>
#include <utility>

namespace {
// The result is a view into the same characters and lives no longer than they do. The casts matter
// because isspace is undefined for negative char values, which UTF-8 names can hold.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

struct Field {
    std::string name;
    std::string first;               // the rest of the field's first line
    std::vector<std::string> lines;  // continuation lines, " ." read as empty
};
using Paragraph = std::vector<Field>;

// Splits on blank lines and folds indented lines into the field above them. The loop runs while
// pos <= size, so the last line counts with or without a newline at its end, and empty text gives
// no paragraphs.
std::vector<Paragraph> paragraphs_of(std::string_view text) {
    std::vector<Paragraph> out;
    Paragraph current;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        pos = end + 1;
        if (trim(line).empty()) {
            if (!current.empty()) out.push_back(std::move(current));
            // A moved-from vector has no promised content, so it is emptied before the next
            // paragraph fills it.
            current.clear();
            if (end == text.size()) break;
            continue;
        }
        if (line.front() == ' ' || line.front() == '\t') {
            if (current.empty()) continue;  // a stray continuation
            std::string_view body = trim(line);
            // Indentation is lost here, also inside licence texts; a lone "." stands for an empty
            // line, since a truly blank one would end the paragraph.
            current.back().lines.emplace_back(body == "." ? std::string_view() : body);
        } else if (line.front() != '#') {
            // Only the first colon splits, so a value may hold colons itself. Lines starting with
            // "#" and lines without a colon are passed over and do not end the current field.
            auto colon = line.find(':');
            if (colon == std::string_view::npos) continue;
            current.push_back({std::string(trim(line.substr(0, colon))), std::string(trim(line.substr(colon + 1))), {}});
        }
        if (end == text.size()) break;
    }
    if (!current.empty()) out.push_back(std::move(current));
    return out;
}

// Names match without regard to case, and the first field of a name wins. The pointer is into the
// paragraph and is valid only while that is unchanged.
const Field* field(const Paragraph& p, std::string_view name) {
    for (const Field& f : p)
        if (f.name.size() == name.size() &&
            std::equal(f.name.begin(), f.name.end(), name.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            }))
            return &f;
    return nullptr;
}

// "1999-2019  Red Hat" reads as "1999-2019 Red Hat".
std::string collapsed(std::string_view s) {
    // A space is added only after a non-space character, which drops leading space and shortens
    // runs to one; at most one is then left at the end to remove.
    std::string out;
    for (char c : s) {
        bool space = std::isspace(static_cast<unsigned char>(c));
        if (space && (out.empty() || out.back() == ' ')) continue;
        out += space ? ' ' : c;
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Holds the continuation lines only: for a licence the short name on the first line is not part of
// the text.
std::string joined_text(const Field& f) {
    std::string out;
    for (size_t i = 0; i < f.lines.size(); ++i) {
        if (i) out += '\n';
        out += f.lines[i];
    }
    return out;
}
}  // namespace

CopyrightFile CopyrightFile::parse(std::string_view text) {
    CopyrightFile file;
    std::vector<Paragraph> paragraphs = paragraphs_of(text);
    // The first paragraph must be the header with a Format field; otherwise the result stays empty
    // and is_machine_readable answers false.
    if (paragraphs.empty() || !field(paragraphs.front(), "Format")) return file;
    file._machine_readable = true;
    for (size_t i = 1; i < paragraphs.size(); ++i) {
        const Paragraph& p = paragraphs[i];
        const Field* files = field(p, "Files");
        const Field* license = field(p, "License");
        if (!files) {
            // Without a Files field this is a stand-alone licence, kept only if it has a name to
            // be found by.
            if (license && !license->first.empty()) file._licenses.push_back({license->first, joined_text(*license)});
            continue;
        }
        FilesParagraph fp;
        auto add_words = [](std::vector<std::string>& out, std::string_view s) {
            size_t k = 0;
            while (k < s.size()) {
                while (k < s.size() && std::isspace(static_cast<unsigned char>(s[k]))) ++k;
                size_t start = k;
                while (k < s.size() && !std::isspace(static_cast<unsigned char>(s[k]))) ++k;
                if (k > start) out.emplace_back(s.substr(start, k - start));
            }
        };
        add_words(fp.files, files->first);
        for (const auto& l : files->lines) add_words(fp.files, l);
        if (const Field* c = field(p, "Copyright")) {
            // Unlike the file patterns, each non-empty line stays whole as one holder, since names
            // contain spaces.
            if (!c->first.empty()) fp.holders.push_back(collapsed(c->first));
            for (const auto& l : c->lines)
                if (!l.empty()) fp.holders.push_back(collapsed(l));
        }
        if (license) {
            fp.license = license->first;
            fp.license_text = joined_text(*license);
        }
        file._files.push_back(std::move(fp));
    }
    return file;
}

const CopyrightFile::FilesParagraph* CopyrightFile::main_paragraph() const {
    for (const FilesParagraph& p : _files)
        for (const std::string& f : p.files)
            if (f == "*") return &p;
    return nullptr;
}

// The name is compared whole and with case: "BSD-3-clause or GPL-3" is not taken apart to find
// "GPL-3". Entries with an empty text are passed over so that a later one can answer.
std::string CopyrightFile::license_text(std::string_view name) const {
    for (const License& l : _licenses)
        if (l.name == name && !l.text.empty()) return l.text;
    for (const FilesParagraph& p : _files)
        if (p.license == name && !p.license_text.empty()) return p.license_text;
    return {};
}
