/*
 * Fills placeholders by walking the text once and copying everything else through. Each
 * placeholder is read as position, flags, width, precision and conversion, then one of three
 * helpers turns its argument into text according to the conversion, not the argument's type, so a
 * mismatch still gives some text. Padding is applied to the finished piece.
 */
#include "platform/i18n/format_translated.h"

#include <charconv>
#include <cmath>

#include "platform/core/json.h"
#include "platform/i18n/translation_server.h"

namespace {
constexpr int MAX_WIDTH = 64;
constexpr int MAX_PRECISION = 17;

// Fractions are rounded, halves away from zero, so 2.5 gives "3". Strings pass through as they
// are; null, arrays and objects give an empty text.
std::string as_whole(const Value& v) {
    if (v.is_number_integer()) return std::to_string(v.get<int64_t>());
    if (v.is_number_unsigned()) return std::to_string(v.get<uint64_t>());
    if (v.is_number_float()) {
        double d = v.get<double>();
        // The limit keeps llround within the range of a 64-bit integer, outside which its result
        // is unspecified.
        if (!std::isfinite(d) || std::fabs(d) > 9.2e18) return std::isnan(d) ? "nan" : (d < 0 ? "-inf" : "inf");
        return std::to_string(std::llround(d));
    }
    if (v.is_boolean()) return v.get<bool>() ? "1" : "0";
    if (v.is_string()) return v.get<std::string>();
    return {};
}

std::string as_text(const Value& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return {};
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    if (v.is_number_float()) {
        double d = v.get<double>();
        char buf[64];
        // Without a precision to_chars writes the shortest form that reads back as the same
        // number, so 0.1 stays "0.1", whatever the C locale.
        auto r = std::to_chars(buf, buf + sizeof buf, d);
        return std::string(buf, r.ptr);
    }
    return dump_json(v);
}

std::string as_fixed(const Value& v, int precision) {
    double d = 0;
    if (v.is_number()) d = v.get<double>();
    else if (v.is_boolean()) d = v.get<bool>() ? 1 : 0;
    else return as_text(v);
    if (!std::isfinite(d)) return std::isnan(d) ? "nan" : (d < 0 ? "-inf" : "inf");
    // The largest double has 309 digits before the point; with a sign, the point and 17 decimals
    // that makes 328 characters.
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, precision);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : as_text(v);
}

// Reads a run of digits at `i`, capped; -1 when there is none.
int read_number(std::string_view s, size_t& i, int cap) {
    if (i >= s.size() || s[i] < '0' || s[i] > '9') return -1;
    int n = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        // Capping at every digit keeps n from overflowing on a long run, while the run is still
        // consumed to its end.
        n = std::min(cap, n * 10 + (s[i] - '0'));
        ++i;
    }
    return n;
}
}  // namespace

std::string format_translated(std::string_view text, const std::vector<Value>& args) {
    std::string out;
    out.reserve(text.size() + 16);
    size_t next_arg = 0;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        const size_t start = i++;
        if (i < text.size() && text[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // %[N$][flags][width][.precision]conversion
        int position = -1;
        {
            // Reads ahead on a copy of i, because the digits may be a width: in "%5d" no "$"
            // follows, so i stays put and the 5 is read again below.
            size_t j = i;
            int n = read_number(text, j, 1000);
            if (n > 0 && j < text.size() && text[j] == '$') {
                position = n;
                i = j + 1;
            }
        }
        bool left = false, zero = false;
        // Leading zeros are taken as flags here, so "%05d" gives zero padding and a width of 5.
        while (i < text.size() && (text[i] == '-' || text[i] == '0')) {
            (text[i] == '-' ? left : zero) = true;
            ++i;
        }
        int width = read_number(text, i, MAX_WIDTH);
        int precision = -1;
        if (i < text.size() && text[i] == '.') {
            ++i;
            // A point without digits means precision 0, as in printf.
            precision = std::max(0, read_number(text, i, MAX_PRECISION));
        }
        char conv = i < text.size() ? text[i] : '\0';
        // The character itself is not consumed: the loop sees it next, as plain text or, if it is
        // "%", as a new placeholder.
        if (conv != 'd' && conv != 'i' && conv != 's' && conv != 'f') {
            // Not a placeholder we fill: shown as written.
            out.append(text.substr(start, i - start));
            continue;
        }
        ++i;
        // Positional placeholders leave next_arg alone, so "%2$s %s" shows the second argument and
        // then the first.
        size_t index = position > 0 ? static_cast<size_t>(position - 1) : next_arg++;
        if (index >= args.size()) {
            out.append(text.substr(start, i - start));
            continue;
        }
        const Value& arg = args[index];
        std::string piece = conv == 's' ? as_text(arg)
                            : conv == 'f' ? as_fixed(arg, precision < 0 ? 6 : precision)
                                          : as_whole(arg);
        if (width > 0 && static_cast<int>(piece.size()) < width) {
            size_t pad = static_cast<size_t>(width) - piece.size();
            if (left) piece.append(pad, ' ');
            else if (zero && conv != 's') {
                // Zeros go between sign and digits: -42 under "%05d" becomes "-0042". With both
                // flags given, "-" wins.
                size_t sign = (!piece.empty() && (piece[0] == '-' || piece[0] == '+')) ? 1 : 0;
                piece.insert(sign, pad, '0');
            } else piece.insert(0, pad, ' ');
        }
        out += piece;
    }
    return out;
}

std::string tr_format(std::string_view key, const std::vector<Value>& args) { return format_translated(tr(key), args); }
