/*
 * Holds the translation tables and looks texts up for the current language. Tables come in as CSV,
 * from a path in the data folder, a file or text, each form passing on to the next. The language
 * becomes a chain of ever more general tags, and rebuild_chain notes for each table which column
 * serves each step, so that find needs no search by language. That is why every change of language
 * and every new table must go through rebuild_chain before a lookup or a signal.
 */
#include "platform/i18n/translation_server.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <unordered_set>

#include "platform/core/csv.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/core/records.h"
#include "platform/core/value.h"

namespace {
// isspace is undefined for negative values, hence the casts: bytes of non-ASCII UTF-8 are negative
// where char is signed.
std::string trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return std::string(s);
}
}  // namespace

TranslationServer& TranslationServer::instance() {
    static TranslationServer server;
    return server;
}

// _locale must be set before the body runs, since rebuild_chain derives the chain from it.
TranslationServer::TranslationServer() : _locale(system_locale()) { rebuild_chain(); }

// Brings a language tag into one spelling so that tags can be compared as plain strings:
// "SV-se.UTF-8" becomes "sv_SE". An empty answer means it is not a tag.
std::string TranslationServer::normalize_locale(std::string_view locale) {
    std::string_view tag = locale;
    // Encoding and modifier ("sv_SE.UTF-8@euro") say nothing about the language.
    if (auto cut = tag.find_first_of(".@"); cut != std::string_view::npos) tag = tag.substr(0, cut);
    // The length is measured after the cut, so a long encoding suffix does not count.
    if (tag.empty() || tag.size() > MAX_LOCALE_LENGTH) return {};
    std::string out;
    int part = 0;
    size_t part_start = 0;
    for (char c : tag) {
        if (c == '-' || c == '_') {
            // out has not grown since the last separator, as in "sv__SE" or "_SE". The same test
            // after the loop catches a trailing separator.
            if (out.size() == part_start) return {};  // an empty part
            out += '_';
            ++part;
            part_start = out.size();
            continue;
        }
        if (!std::isalnum(static_cast<unsigned char>(c))) return {};
        // Language in lower case; a two-letter region in upper case; scripts and the rest as written.
        out += part == 0 ? static_cast<char>(std::tolower(static_cast<unsigned char>(c))) : c;
    }
    if (out.size() == part_start) return {};
    // Capitalise two-letter regions: sv_se -> sv_SE.
    size_t pos = 0;
    for (int p = 0; pos <= out.size(); ++p) {
        size_t next = out.find('_', pos);
        size_t len = (next == std::string::npos ? out.size() : next) - pos;
        // Part 0 is the language and stays in lower case although it often has two letters.
        if (p > 0 && len == 2)
            for (size_t k = pos; k < pos + 2; ++k) out[k] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[k])));
        if (next == std::string::npos) break;
        pos = next + 1;
    }
    return out;
}

// The first variable that is set and not empty decides, even if its value is no usable tag; then
// the answer is FALLBACK_LOCALE and the later variables are not tried.
std::string TranslationServer::system_locale() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (!value || !*value) continue;
        std::string_view v(value);
        if (v == "C" || v == "POSIX" || v.substr(0, 2) == "C.") return FALLBACK_LOCALE;
        std::string tag = normalize_locale(v);
        return tag.empty() ? std::string(FALLBACK_LOCALE) : tag;
    }
    return FALLBACK_LOCALE;
}

// True means that the language is now the one asked for, also when it was already; only a real
// change emits the signal.
bool TranslationServer::set_locale(std::string_view locale) {
    std::string tag = normalize_locale(locale);
    if (tag.empty()) {
        // A string_view need not end in NUL, so its length is passed along, cut to 64 to keep the
        // log line short.
        log_warning("The language \"%.*s\" is not a language tag; the language stays \"%s\".",
                    static_cast<int>(std::min<size_t>(locale.size(), 64)), locale.data(), _locale.c_str());
        return false;
    }
    if (tag == _locale) return true;
    _locale = std::move(tag);
    // Comes before the signal so that listeners that fetch their texts anew already get the new
    // language.
    rebuild_chain();
    locale_changed.emit();
    return true;
}

// Cuts the tag at its last "_" until nothing is left to cut: "zh_Hant_TW" gives zh_Hant_TW,
// zh_Hant, zh, and then FALLBACK_LOCALE unless it is already there.
std::vector<std::string> TranslationServer::fallback_chain(const std::string& tag) {
    std::vector<std::string> chain;
    std::string t = tag;
    while (!t.empty()) {
        chain.push_back(t);
        auto cut = t.rfind('_');
        if (cut == std::string::npos) break;
        t.resize(cut);
    }
    if (std::find(chain.begin(), chain.end(), FALLBACK_LOCALE) == chain.end()) chain.emplace_back(FALLBACK_LOCALE);
    return chain;
}

void TranslationServer::rebuild_chain() {
    _chain = fallback_chain(_locale);
    for (Table& t : _tables) {
        // chain_columns runs parallel to _chain: entry i is the table's column for _chain[i], or
        // -1 if the table lacks that language.
        t.chain_columns.assign(_chain.size(), -1);
        for (size_t i = 0; i < _chain.size(); ++i) {
            auto it = std::find(t.locales.begin(), t.locales.end(), _chain[i]);
            if (it != t.locales.end()) t.chain_columns[i] = static_cast<int>(it - t.locales.begin());
        }
    }
}

// The chain is the outer loop, so a closer language in any table beats a more general one in an
// earlier table. Within one language, the table that stands first wins. The pointer leads into a
// table and holds only until the tables change, which is why tr returns a copy.
const std::string* TranslationServer::find(std::string_view key) const {
    if (key.empty()) return nullptr;
    std::string k(key);
    for (size_t level = 0; level < _chain.size(); ++level) {
        for (const Table& t : _tables) {
            int col = t.chain_columns[level];
            if (col < 0) continue;
            auto it = t.rows.find(k);
            if (it == t.rows.end()) continue;
            const std::string& text = it->second[static_cast<size_t>(col)];
            // An empty cell counts as not translated, and the search goes on to other tables and
            // more general languages.
            if (!text.empty()) return &text;
        }
    }
    return nullptr;
}

std::string TranslationServer::tr(std::string_view key) const {
    const std::string* text = find(key);
    return text ? *text : std::string(key);
}

bool TranslationServer::has_translation(std::string_view key) const { return find(key) != nullptr; }

bool TranslationServer::load_table(Name table, std::string_view data_path) {
    auto file = contained_path(RecordLoader::instance().data_root(), data_path);
    if (!file) {
        log_warning("The translation table \"%.*s\" lies outside the data folder; it is not loaded.",
                    static_cast<int>(data_path.size()), data_path.data());
        return false;
    }
    return load_table_file(table, *file);
}

bool TranslationServer::load_table_file(Name table, const std::filesystem::path& file) {
    auto read = read_file(file, MAX_TABLE_BYTES);
    if (!read.ok) {
        log_warning("The translation table %s could not be loaded: %s", file.c_str(), read.error.c_str());
        return false;
    }
    return load_table_text(table, read.data, file.string());
}

// Builds the table aside and stores it only at the end, so a load that fails leaves an earlier
// table of the same name as it was. Bad rows are skipped with a warning; only a missing name or an
// unusable header rejects the whole table.
bool TranslationServer::load_table_text(Name table, std::string_view csv, std::string_view source) {
    const std::string src(source);
    if (table.empty()) {
        log_error("A translation table needs a name (%s).", src.c_str());
        return false;
    }
    auto skipped = [&src](int line) {
        log_warning("Translation table %s: line %d is malformed and was skipped.", src.c_str(), line);
    };
    CsvReader reader(csv, {MAX_TABLE_COLUMNS, MAX_ENTRY_BYTES});
    CsvRow header;
    bool has_header = false;
    // The first row that is not malformed serves as the header.
    while (reader.next(header)) {
        if (!header.malformed) {
            has_header = true;
            break;
        }
        skipped(header.line);
        reader.restart_after_row();
    }
    if (!has_header) {
        log_warning("Translation table %s has no header row; it is not loaded.", src.c_str());
        return false;
    }
    if (header.too_many_fields) {
        log_warning("Translation table %s: line %d names more than %zu columns; the table is not loaded.", src.c_str(),
                    header.line, MAX_TABLE_COLUMNS);
        return false;
    }
    Table t;
    t.name = table;
    // Maps a CSV field to its index in t.locales, or -1 for a field that is not kept. The header
    // "key,sv,_notes,en" gives -1, 0, -1, 1 with the languages sv and en.
    std::vector<int> column_of_field(header.fields.size(), -1);
    std::unordered_set<std::string> seen_locales;
    for (size_t i = 1; i < header.fields.size(); ++i) {
        std::string name = trimmed(header.fields[i]);
        // Empty and "_notes" columns are for translators.
        if (name.empty() || name.front() == '_') continue;
        std::string tag = normalize_locale(name);
        // Compared after normalizing, so "sv-SE" and "sv_SE" are the same language and the first
        // column is kept.
        if (tag.empty() || !seen_locales.insert(tag).second) {
            log_warning("Translation table %s: column \"%s\" is not a new language and is ignored.", src.c_str(),
                        name.c_str());
            continue;
        }
        column_of_field[i] = static_cast<int>(t.locales.size());
        t.locales.push_back(tag);
    }
    if (t.locales.empty()) {
        log_warning("Translation table %s names no language in its header; it is not loaded.", src.c_str());
        return false;
    }
    // A text must be valid UTF-8 and hold no NUL, which would end it early wherever it is drawn.
    auto usable = [](const std::string& f) { return is_valid_utf8(f) && f.find('\0') == std::string::npos; };
    CsvRow row;
    while (reader.next(row)) {
        if (!row.malformed && row.fields.size() == 1 && trimmed(row.fields[0]).empty()) continue;  // a blank line
        if (row.field_too_long && !row.malformed) {
            // Well formed, only too long: the row alone goes, and reading goes on after it.
            log_warning("Translation table %s: line %d holds a text longer than %zu bytes and was skipped.",
                        src.c_str(), row.line, MAX_ENTRY_BYTES);
            continue;
        }
        // Copied out before the checks and before the fields are moved from; a row without fields
        // gives an empty key and is refused below.
        std::string key = row.fields.empty() ? std::string() : trimmed(row.fields[0]);
        if (row.malformed || row.too_many_fields || row.fields.size() != header.fields.size() || key.empty() ||
            !std::all_of(row.fields.begin(), row.fields.end(), usable)) {
            // A quote opened by mistake may have swallowed the lines after this one: read them again.
            skipped(row.line);
            reader.restart_after_row();
            continue;
        }
        // One text per language, left empty where the cell is empty. find indexes this list by
        // column, so it must be as long as t.locales.
        std::vector<std::string> texts(t.locales.size());
        for (size_t i = 1; i < row.fields.size(); ++i)
            if (column_of_field[i] >= 0) texts[static_cast<size_t>(column_of_field[i])] = std::move(row.fields[i]);
        // emplace does not replace an entry that is already there, so the first row of a repeated
        // key stays.
        if (!t.rows.emplace(key, std::move(texts)).second)
            log_warning("Translation table %s: line %d repeats the key \"%s\"; the first row is kept.", src.c_str(),
                        row.line, key.c_str());
    }
    auto it = std::find_if(_tables.begin(), _tables.end(), [&](const Table& x) { return x.name == table; });
    // Replacing in place keeps the table's rank in the lookup; a new name goes last and yields to
    // the tables before it.
    if (it != _tables.end()) *it = std::move(t);
    else _tables.push_back(std::move(t));
    // The stored table has no chain_columns yet, and find would index an empty list, so this must
    // come before listeners are told.
    rebuild_chain();
    tables_changed.emit();
    return true;
}

bool TranslationServer::remove_table(Name table) {
    auto it = std::find_if(_tables.begin(), _tables.end(), [&](const Table& x) { return x.name == table; });
    if (it == _tables.end()) return false;
    // The chain stays the same, so the columns noted in the remaining tables still hold.
    _tables.erase(it);
    tables_changed.emit();
    return true;
}

bool TranslationServer::has_table(Name table) const {
    return std::any_of(_tables.begin(), _tables.end(), [&](const Table& x) { return x.name == table; });
}

// Counts keys, not languages; a table that is not loaded gives 0.
std::size_t TranslationServer::text_count(Name table) const {
    auto it = std::find_if(_tables.begin(), _tables.end(), [&](const Table& x) { return x.name == table; });
    return it == _tables.end() ? 0 : it->rows.size();
}

std::vector<std::string> TranslationServer::get_loaded_locales() const {
    std::vector<std::string> out;
    for (const Table& t : _tables)
        for (const std::string& l : t.locales)
            if (std::find(out.begin(), out.end(), l) == out.end()) out.push_back(l);
    return out;
}

// Collects each character of all texts once, across every language and not just the current one.
std::string TranslationServer::characters_in_use() const {
    std::string out;
    std::unordered_set<uint32_t> seen;
    for (const Table& t : _tables) {
        for (const auto& [key, texts] : t.rows) {
            for (const std::string& text : texts) {
                for (std::size_t i = 0; i < text.size();) {
                    // Tables hold valid UTF-8 only; a character's length comes from its lead byte.
                    const unsigned char lead = static_cast<unsigned char>(text[i]);
                    // "å" is the bytes C3 A5: the lead C3 is below E0, so n is 2 and code becomes
                    // 0xC3A5. code packs the raw bytes, at most four, and serves only to tell
                    // characters apart.
                    const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
                    uint32_t code = 0;
                    for (std::size_t k = 0; k < n && i + k < text.size(); ++k)
                        code = (code << 8) | static_cast<unsigned char>(text[i + k]);
                    // Leaves out the space and the control characters below it, such as line
                    // breaks.
                    if (code > 0x20 && seen.insert(code).second) out.append(text, i, n);
                    i += n;
                }
            }
        }
    }
    return out;
}

// Goes back to no tables and the system's language, without emitting either signal.
void TranslationServer::reset() {
    _tables.clear();
    _locale = system_locale();
    rebuild_chain();
}
