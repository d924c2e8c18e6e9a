#pragma once
// The optional hooks the shell calls on a mounted game's root, found with a checked cast: a root
// without them is mounted all the same.
#include "platform/core/value.h"

class AppShell;

class AppGameScreen {
public:
    virtual ~AppGameScreen() = default;
    // The game's settings keys with their defaults, as a JSON object; called once, before the
    // settings file is read and before the root is attached. Anything but an object is ignored.
    virtual Value get_save_defaults() { return Value(); }
    // Hands the game the shell, once, after get_save_defaults and before the root is attached.
    virtual void configure_shell(AppShell& /*shell*/) {}
};
