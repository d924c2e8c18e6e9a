#pragma once
// Logging with printf-style formats and a capture that tests can read.
#include <cstdarg>
#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

void log_message(LogLevel level, std::string_view text);
void log_info(const char* format, ...) __attribute__((format(printf, 1, 2)));
void log_warning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void log_error(const char* format, ...) __attribute__((format(printf, 1, 2)));

// printf into a std::string; a bad format never writes past the buffer.
std::string format_text(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string format_text_v(const char* format, va_list args);

// While alive, every entry is recorded (and still printed unless quiet). Captures nest.
class LogCapture {
public:
    explicit LogCapture(bool quiet = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& entries() const { return _entries; }
    // How many entries of the level contain the text (any level when level is empty).
    int count(LogLevel level, std::string_view text = {}) const;
    int count(std::string_view text) const;
    bool contains(std::string_view text) const { return count(text) > 0; }
    void clear() { _entries.clear(); }

private:
    friend void log_message(LogLevel, std::string_view);
    std::vector<LogEntry> _entries;
    bool _quiet;
    LogCapture* _outer;
};
