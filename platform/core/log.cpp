/*
 * Formats printf-style messages and sends them to the console, or to the innermost live
 * LogCapture. Captures form a stack linked through _outer, and one mutex covers both that stack
 * and the output. A quiet capture keeps its entries off the console; any other records and prints.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <mutex>

namespace {
std::mutex& log_mutex() {
    static std::mutex m;
    return m;
}
LogCapture*& current_capture() {
    static LogCapture* c = nullptr;
    return c;
}
const char* prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "WARNING: ";
    case LogLevel::Error: return "ERROR: ";
    }
    return "";
}
}  // namespace

std::string format_text_v(const char* format, va_list args) {
    char small[512];
    va_list copy;
    // Formatting uses up a va_list, and a long text needs args for a second pass.
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return {};
    // n leaves out the closing NUL, so up to 511 bytes fit here.
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(big.data(), big.size(), format, args);
    big.resize(static_cast<size_t>(n));
    return big;
}

std::string format_text(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string s = format_text_v(format, args);
    va_end(args);
    return s;
}

void log_message(LogLevel level, std::string_view text) {
    std::lock_guard lock(log_mutex());
    bool quiet = false;
    if (LogCapture* c = current_capture()) {  // the innermost capture owns the entry
        c->_entries.push_back({level, std::string(text)});
        quiet = c->_quiet;
    }
    if (!quiet) {
        std::FILE* out = level == LogLevel::Info ? stdout : stderr;
        std::fprintf(out, "%s%.*s\n", prefix(level), static_cast<int>(text.size()), text.data());
        std::fflush(out);
    }
}

// A macro, because va_start has to run in the variadic function itself; it expects a last named
// parameter called format.
#define WM_LOG_BODY(level)                              \
    va_list args;                                       \
    va_start(args, format);                             \
    std::string text = format_text_v(format, args);     \
    va_end(args);                                       \
    log_message(level, text)

void log_info(const char* format, ...) { WM_LOG_BODY(LogLevel::Info); }
void log_warning(const char* format, ...) { WM_LOG_BODY(LogLevel::Warning); }
void log_error(const char* format, ...) { WM_LOG_BODY(LogLevel::Error); }

LogCapture::LogCapture(bool quiet) : _quiet(quiet) {
    std::lock_guard lock(log_mutex());
    // Captures must end in the reverse order of their start, since the destructor puts _outer back
    // whatever is current.
    _outer = current_capture();
    current_capture() = this;
}

LogCapture::~LogCapture() {
    std::lock_guard lock(log_mutex());
    current_capture() = _outer;
}

int LogCapture::count(LogLevel level, std::string_view text) const {
    int n = 0;
    for (const auto& e : _entries)
        if (e.level == level && e.text.find(text) != std::string::npos) ++n;
    return n;
}

int LogCapture::count(std::string_view text) const {
    int n = 0;
    for (const auto& e : _entries)
        if (e.text.find(text) != std::string::npos) ++n;
    return n;
}
