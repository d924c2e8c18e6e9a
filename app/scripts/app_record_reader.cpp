/*
 * Fetches typed members from one record object, each with a fallback. The methods share one path:
 * an absent key returns the fallback silently, a value of the wrong kind goes through
 * warn_damaged() first, and a good one is converted. Nothing is remembered between calls, so
 * reading the same damaged member twice warns twice.
 */
#include "app/scripts/app_record_reader.h"

#include <cmath>
#include <limits>

#include "platform/core/log.h"

namespace {
// The limit is 1,048,576 bytes, and a text of exactly that size still passes.
constexpr std::size_t MAX_TEXT_BYTES = 1 << 20;

// Text the checked reader would take: a string of valid UTF-8 within the size cap.
bool is_clean_text(const Value& v) {
    // The kind is tested before the string is borrowed, and the size before the UTF-8 scan, so an
    // oversized text is never scanned.
    if (!v.is_string()) return false;
    const auto& s = v.get_ref<const std::string&>();
    return s.size() <= MAX_TEXT_BYTES && is_valid_utf8(s);
}
}  // namespace

AppRecordReader::AppRecordReader(const Value& record, std::string_view record_type)
    : _record(record), _type(record_type) {}

void AppRecordReader::warn_damaged(std::string_view key) const {
    // A string_view need not end in a zero byte, so the key is printed by length.
    log_warning("The %s record's member \"%.*s\" is not of its kind; it takes its default.", _type.c_str(),
                static_cast<int>(key.size()), key.data());
}

std::string AppRecordReader::text(std::string_view key, std::string_view fallback) const {
    if (!has(key)) return std::string(fallback);
    const Value& v = get(key);
    if (!is_clean_text(v)) {
        warn_damaged(key);
        return std::string(fallback);
    }
    return v.get<std::string>();
}

Name AppRecordReader::name(std::string_view key, Name fallback) const {
    if (!has(key)) return fallback;
    if (!is_clean_text(get(key))) {
        warn_damaged(key);
        return fallback;
    }
    return Name(get(key).get_ref<const std::string&>());
}

bool AppRecordReader::flag(std::string_view key, bool fallback) const {
    if (!has(key)) return fallback;
    if (!get(key).is_boolean()) {
        warn_damaged(key);
        return fallback;
    }
    return get(key).get<bool>();
}

double AppRecordReader::real(std::string_view key, double fallback) const {
    if (!has(key)) return fallback;
    if (!is_number(get(key))) {
        warn_damaged(key);
        return fallback;
    }
    return read_real(get(key), fallback);
}

int64_t AppRecordReader::integer(std::string_view key, int64_t fallback) const {
    if (!has(key)) return fallback;
    if (!is_whole(get(key))) {
        warn_damaged(key);
        return fallback;
    }
    return read_int(get(key), fallback);
}

Color AppRecordReader::colour(std::string_view key, Color fallback) const {
    if (!has(key)) return fallback;
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN marks failure: the reader hands this colour back when it cannot read the member, and
    // testing the red part tells that apart from any real colour, even one equal to the caller's
    // fallback.
    Color c = read_color(get(key), Color(nan, nan, nan, nan));
    if (std::isnan(c.r)) {
        warn_damaged(key);
        return fallback;
    }
    return c;
}

Picture AppRecordReader::picture(std::string_view key) const {
    // Goes through text(), so a damaged path is warned about there and ends as no picture.
    std::string path = text(key, "");
    return path.empty() ? Picture() : Picture::load(path);
}

std::vector<std::string> AppRecordReader::texts(std::string_view key, std::vector<std::string> fallback) const {
    if (!has(key)) return fallback;
    const Value& v = get(key);
    if (!v.is_array()) {
        warn_damaged(key);
        return fallback;
    }
    std::vector<std::string> out;
    for (const Value& e : read_array(v)) {
        // One bad element drops what was gathered so far: ["a", 3, "c"] gives the fallback, not
        // "a" and "c".
        if (!is_clean_text(e)) {
            warn_damaged(key);
            return fallback;
        }
        out.push_back(e.get<std::string>());
    }
    return out;
}
