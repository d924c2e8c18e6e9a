#pragma once
// The harness's input script: one command per line, each with the frame it runs at.
//
//   12 press 540 960          pointer down at a layout point (also: press PATH)
//   14 move 600 960           pointer moves (also: move PATH)
//   15 release 600 960        pointer up (also: release PATH)
//   20 tap UI/Title/Play      press and release at the centre of a node (or at X Y)
//   22 drag 100 900 700 900 6 press, 6 frames of moves, release on the 6th frame after
//   25 wheel -2 540 960       wheel steps (positive scrolls up) at a point (or at the pointer)
//   30 key Escape             a key pressed and released (Return, Backspace, Left, Back...)
//   31 text hello world       typed text: the rest of the line
//   40 back | background | foreground | focus_lost | focus_gained | quit
//
// "#" starts a comment; blank lines are skipped. Paths are node paths from the current scene.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/input/input_event.h"

struct ScriptCommand {
    enum class Type {
        Press, Move, Release, Tap, Wheel, Key, Text, Back, Background, Foreground, Quit, FocusLost, FocusGained
    };
    int64_t frame = 0;
    Type type = Type::Tap;
    std::optional<Vec2> point;  // coordinates, when given
    std::string path;           // a node path, when given instead
    Vec2 wheel;
    Key key = Key::Unknown;
    std::string text;
    int line = 0;
};

struct ScriptError {
    int line = 0;
    std::string message;
};

class HarnessScript {
public:
    // Every readable line becomes commands (a drag several), ordered by frame and then by line;
    // each unreadable line is an error naming its line.
    static HarnessScript parse(std::string_view text);
    // Reads and parses a file; a file that cannot be read is one error at line 0.
    static HarnessScript load(const std::string& path);

    const std::vector<ScriptCommand>& commands() const { return _commands; }
    const std::vector<ScriptError>& errors() const { return _errors; }
    bool ok() const { return _errors.empty(); }
    // The commands of one frame, in order.
    std::vector<const ScriptCommand*> at_frame(int64_t frame) const;
    int64_t last_frame() const { return _commands.empty() ? -1 : _commands.back().frame; }

private:
    std::vector<ScriptCommand> _commands;
    std::vector<ScriptError> _errors;
};
