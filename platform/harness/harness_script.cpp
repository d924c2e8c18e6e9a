/*
 * Turns script text into timed input commands and hands out those of a given frame. parse takes
 * the text line by line, splits each line into words and either appends commands or records an
 * error, then goes on, so a script with errors still holds the commands of its good lines. load
 * puts reading a file in front of that and reports a failed read through the same error list.
 * parse sorts the commands by frame as its last step, and at_frame and last_frame depend on that
 * order.
 */
#include "platform/harness/harness_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/core/files.h"

namespace {
constexpr size_t MAX_SCRIPT_BYTES = 4 << 20;
constexpr int64_t MAX_FRAME = 100'000'000;
constexpr int MAX_DRAG_FRAMES = 600;

// The words are views into the caller's text, so that text must outlive them; parse copies into
// strings whatever a command keeps.
std::vector<std::string_view> split_words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // At trailing blanks start equals i and nothing is added. No word is therefore empty, and
        // parse can read front() of a word without a test.
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

bool to_real(std::string_view s, double& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole word must be used up, so "12px" is refused. from_chars also reads "inf" and "nan",
    // which isfinite turns away.
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// A number too large for int64_t sets ec and is refused. out may have been written even when the
// answer is false, as with "12.5", which leaves 12 there.
bool to_int(std::string_view s, int64_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}
}  // namespace

HarnessScript HarnessScript::parse(std::string_view text) {
    HarnessScript script;
    int line_no = 0;
    size_t pos = 0;
    // Text that ends in a newline gives one more, empty line, which is skipped like any blank
    // line. Empty text likewise passes once and yields neither commands nor errors.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        // On the last line this makes pos size() + 1, so the loop also ends after a continue that
        // skips the break at the bottom.
        pos = end + 1;
        ++line_no;
        // Only records the error; each caller must still leave the line itself, or a half-filled
        // command would be added.
        auto fail = [&](std::string message) { script._errors.push_back({line_no, std::move(message)}); };

        std::string_view line = raw;
        // A comment runs to the end of the line, except inside typed text (handled below).
        std::vector<std::string_view> words = split_words(trim(line));
        if (words.empty() || words[0].front() == '#') {
            if (end == text.size()) break;
            continue;
        }
        ScriptCommand c;
        c.line = line_no;
        if (!to_int(words[0], c.frame) || c.frame < 0 || c.frame > MAX_FRAME) {
            fail("a line starts with its frame number, not \"" + std::string(words[0]) + "\"");
            continue;
        }
        if (words.size() < 2) {
            fail("a command follows the frame number");
            continue;
        }
        std::string_view verb = words[1];
        // Handled before the search for "#", so "31 text a # b" types "a # b".
        if (verb == "text") {
            // The typed text is the rest of the line after "text ", kept as it is.
            size_t at = line.find("text");
            // The first word is known to be a whole number, so the first "text" in the line is the
            // verb and not part of what is typed.
            std::string_view rest = line.substr(at + 4);
            // Only one separating blank goes: with two blanks after the verb, the typed text
            // begins with a space.
            if (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
            // Drops the carriage return that a file with CRLF line ends leaves behind, since this
            // branch reads the untrimmed line.
            if (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
            c.type = ScriptCommand::Type::Text;
            c.text = std::string(rest);
            if (c.text.empty()) {
                fail("text needs something to type");
                continue;
            }
            script._commands.push_back(std::move(c));
            if (end == text.size()) break;
            continue;
        }
        // Everything after a "#" is a comment.
        size_t words_end = words.size();
        // Only a word that begins with "#" opens a comment, so a path such as "A#B" stays whole.
        for (size_t i = 2; i < words.size(); ++i)
            if (words[i].front() == '#') {
                words_end = i;
                break;
            }
        std::vector<std::string_view> args(words.begin() + 2, words.begin() + static_cast<long>(words_end));
        // Fills either point or path, not both. A single number is refused instead of being taken
        // as a path, because "20 tap 540" is more likely a point without its Y.
        auto target = [&](ScriptCommand& cmd) -> bool {
            double x = 0, y = 0;
            if (args.size() == 2 && to_real(args[0], x) && to_real(args[1], y)) {
                cmd.point = Vec2{x, y};
                return true;
            }
            if (args.size() == 1 && !to_real(args[0], x)) {
                cmd.path = std::string(args[0]);
                return true;
            }
            fail(std::string(verb) + " needs X Y or a node path");
            return false;
        };
        if (verb == "press" || verb == "move" || verb == "release" || verb == "tap") {
            c.type = verb == "press"     ? ScriptCommand::Type::Press
                     : verb == "move"    ? ScriptCommand::Type::Move
                     : verb == "release" ? ScriptCommand::Type::Release
                                         : ScriptCommand::Type::Tap;
            if (!target(c)) continue;
            script._commands.push_back(std::move(c));
        } else if (verb == "drag") {
            double v[4];
            int64_t steps = 6;
            bool good = (args.size() == 4 || args.size() == 5);
            // Stops at the first bad number, so v is completely set only when good is still true.
            for (size_t i = 0; good && i < 4; ++i) good = to_real(args[i], v[i]);
            if (good && args.size() == 5) good = to_int(args[4], steps) && steps >= 1 && steps <= MAX_DRAG_FRAMES;
            if (!good) {
                fail("drag needs X1 Y1 X2 Y2 and, if given, 1 to 600 frames");
                continue;
            }
            Vec2 from{v[0], v[1]}, to{v[2], v[3]};
            ScriptCommand press = c;
            press.type = ScriptCommand::Type::Press;
            press.point = from;
            script._commands.push_back(press);
            // The i-th move runs i frames after the press, at i/steps of the way. For "22 drag 100
            // 900 700 900 6" the press is on frame 22, the moves are on frames 23 to 28, and the
            // one on frame 25 is 3/6 of the way. These frames may pass MAX_FRAME by up to 600.
            for (int64_t i = 1; i <= steps; ++i) {
                ScriptCommand move = c;
                move.type = ScriptCommand::Type::Move;
                move.frame = c.frame + i;
                move.point = from.lerp(to, double(i) / double(steps));
                script._commands.push_back(move);
            }
            ScriptCommand release = c;
            release.type = ScriptCommand::Type::Release;
            // Shares its frame with the last move. It is added after that move, and the stable
            // sort keeps it there, so the pointer reaches the end before it is released.
            release.frame = c.frame + steps;
            release.point = to;
            script._commands.push_back(release);
        } else if (verb == "wheel") {
            double dy = 0, x = 0, y = 0;
            if (args.empty() || !to_real(args[0], dy) || (args.size() != 1 && args.size() != 3) ||
                (args.size() == 3 && (!to_real(args[1], x) || !to_real(args[2], y)))) {
                fail("wheel needs STEPS and, if given, X Y");
                continue;
            }
            c.type = ScriptCommand::Type::Wheel;
            c.wheel = {0, dy};
            // Without X Y the point stays empty, which tells whoever runs the command that no
            // place was given.
            if (args.size() == 3) c.point = Vec2{x, y};
            script._commands.push_back(std::move(c));
        } else if (verb == "key") {
            // The count is tested first, so args[0] exists when it is read; the assignment inside
            // the condition stores the key as it checks it.
            if (args.size() != 1 || (c.key = key_from_name(args[0])) == Key::Unknown) {
                fail("key needs a key name such as Escape, Return, Backspace or Left");
                continue;
            }
            c.type = ScriptCommand::Type::Key;
            script._commands.push_back(std::move(c));
        } else if (verb == "back" || verb == "background" || verb == "foreground" || verb == "focus_lost" ||
                   verb == "focus_gained" || verb == "quit") {
            if (!args.empty()) {
                fail(std::string(verb) + " takes nothing more");
                continue;
            }
            c.type = verb == "back"         ? ScriptCommand::Type::Back
                     : verb == "background" ? ScriptCommand::Type::Background
                     : verb == "foreground" ? ScriptCommand::Type::Foreground
                     : verb == "focus_lost" ? ScriptCommand::Type::FocusLost
                     : verb == "focus_gained" ? ScriptCommand::Type::FocusGained
                                            : ScriptCommand::Type::Quit;
            script._commands.push_back(std::move(c));
        } else {
            fail("unknown command \"" + std::string(verb) + "\"");
        }
        if (end == text.size()) break;
    }
    // Lines may stand in any frame order, and a drag's later frames can overlap the lines below
    // it. The sort must be stable so that commands of one frame run in the order they were
    // written.
    std::stable_sort(script._commands.begin(), script._commands.end(),
                     [](const ScriptCommand& a, const ScriptCommand& b) { return a.frame < b.frame; });
    return script;
}

HarnessScript HarnessScript::load(const std::string& path) {
    FileReadResult read = read_file(path, MAX_SCRIPT_BYTES);
    if (!read.ok) {
        HarnessScript s;
        s._errors.push_back({0, "the script \"" + path + "\" cannot be read: " + read.error});
        return s;
    }
    return parse(read.data);
}

// The pointers lead into _commands and hold only while this script lives and is not assigned to. A
// frame without commands gives an empty list.
std::vector<const ScriptCommand*> HarnessScript::at_frame(int64_t frame) const {
    std::vector<const ScriptCommand*> out;
    auto it = std::lower_bound(_commands.begin(), _commands.end(), frame,
                               [](const ScriptCommand& c, int64_t f) { return c.frame < f; });
    for (; it != _commands.end() && it->frame == frame; ++it) out.push_back(&*it);
    return out;
}
