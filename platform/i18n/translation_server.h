#pragma once
// Translation: string tables loaded from CSV, a current language with fallback, and a notice when
// it changes. Main loop only.
//
// A table's first row names its columns: the key column first, then one column per language
// ("keys,en,sv"). Several tables are in force at once ("shell_strings", "strings"); a key is
// looked up in the language (sv_SE), then its base language (sv), then English, in every table,
// and shows as itself when nothing has it. An empty cell counts as missing.
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/name.h"
#include "platform/core/signal.h"

class TranslationServer {
public:
    static constexpr std::size_t MAX_TABLE_BYTES = 4 << 20;
    static constexpr std::size_t MAX_LOCALE_LENGTH = 32;
    // A row with a longer text is skipped; a header with more columns refuses the table.
    static constexpr std::size_t MAX_ENTRY_BYTES = 8192;
    static constexpr std::size_t MAX_TABLE_COLUMNS = 256;
    static constexpr const char* FALLBACK_LOCALE = "en";

    static TranslationServer& instance();

    // Loads, or replaces, a table from a CSV file given by its path under the data root. False
    // (with a warning) when the file is missing, outside the root, or has no language column.
    bool load_table(Name table, std::string_view data_path);
    bool load_table_file(Name table, const std::filesystem::path& file);
    // `source` names the text in warnings.
    bool load_table_text(Name table, std::string_view csv, std::string_view source);
    bool remove_table(Name table);
    bool has_table(Name table) const;
    // How many keys the table holds; 0 for a table not loaded.
    std::size_t text_count(Name table) const;
    // After a table is loaded, replaced or removed: a text composed before may read otherwise
    // now (a key that showed as itself has its translation).
    Signal<> tables_changed;
    // Every language some table has a column for, in the order first seen.
    std::vector<std::string> get_loaded_locales() const;
    // Each character (but spaces) that some text of some table holds, in any language, once
    // (UTF-8): what the fonts must have ready before those texts are shown.
    std::string characters_in_use() const;

    // The text of `key` in the current language, or the key itself.
    std::string tr(std::string_view key) const;
    bool has_translation(std::string_view key) const;

    // Any language tag ("sv", "sv_SE", "sv-SE.UTF-8"), kept in the form "sv_SE"; a tag that is
    // empty, too long or holds other characters is refused with a warning. Announces
    // locale_changed when the language really changes.
    bool set_locale(std::string_view locale);
    const std::string& get_locale() const { return _locale; }
    Signal<> locale_changed;

    // The language the system asks for (LC_ALL, LC_MESSAGES, then LANG), read as a tag only;
    // English when none is usable.
    static std::string system_locale();
    // "sv-se.UTF-8@euro" -> "sv_SE"; empty when the text is not a usable tag.
    static std::string normalize_locale(std::string_view locale);
    // The languages a normalized tag is looked up in, in turn: "sv_SE", "sv", then English.
    static std::vector<std::string> fallback_chain(const std::string& tag);

    // No tables and the system's language (tests).
    void reset();

private:
    TranslationServer();
    struct Table {
        Name name;
        std::vector<std::string> locales;  // one per language column
        std::unordered_map<std::string, std::vector<std::string>> rows;
        std::vector<int> chain_columns;  // the column of each language of the chain, or -1
    };
    const std::string* find(std::string_view key) const;
    void rebuild_chain();

    std::vector<Table> _tables;
    std::string _locale;
    std::vector<std::string> _chain;
};

// The text of `key` in the current language (TranslationServer::instance().tr).
inline std::string tr(std::string_view key) { return TranslationServer::instance().tr(key); }
