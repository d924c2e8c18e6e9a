#pragma once
// A Debian copyright file in the machine-readable form: paragraphs of "Files", "Copyright" and
// "License" fields, and stand-alone licence texts by name.
#include <string>
#include <string_view>
#include <vector>

class CopyrightFile {
public:
    struct FilesParagraph {
        std::vector<std::string> files;
        std::vector<std::string> holders;  // one "years name" line each
        std::string license;               // the short name, such as "zlib/libpng" or "BSD-3-clause or GPL-3"
        std::string license_text;          // when the paragraph carries one
    };
    struct License {
        std::string name;
        std::string text;
    };

    // A file not in the machine-readable form parses as one with no paragraphs.
    static CopyrightFile parse(std::string_view text);

    bool is_machine_readable() const { return _machine_readable; }
    const std::vector<FilesParagraph>& files() const { return _files; }
    const std::vector<License>& licenses() const { return _licenses; }
    // The paragraph for the whole upstream work ("Files: *"), or null.
    const FilesParagraph* main_paragraph() const;
    // The text of a licence by name: a stand-alone paragraph, else one in a Files paragraph.
    std::string license_text(std::string_view name) const;

private:
    bool _machine_readable = false;
    std::vector<FilesParagraph> _files;
    std::vector<License> _licenses;
};
