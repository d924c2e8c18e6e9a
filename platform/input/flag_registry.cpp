#include "platform/input/flag_registry.h"

#include <algorithm>

#include "platform/core/log.h"

FlagRegistry& FlagRegistry::instance() {
    static FlagRegistry registry;
    return registry;
}

const FlagRegistry::Flag* FlagRegistry::find(std::string_view name) const {
    for (const Flag& f : _flags)
        if (f.name == name) return &f;
    return nullptr;
}

bool FlagRegistry::add(std::string name, bool takes_value, Handler handler, std::string help) {
    if (name.size() < 3 || name.compare(0, 2, "--") != 0) {
        log_error("A command-line flag must start with \"--\": \"%s\".", name.c_str());
        return false;
    }
    if (find(name)) {
        log_error("The command-line flag %s is registered twice.", name.c_str());
        return false;
    }
    _flags.push_back({std::move(name), takes_value, std::move(handler), std::move(help)});
    return true;
}

bool FlagRegistry::has(std::string_view name) const { return find(name) != nullptr; }

bool FlagRegistry::takes_value(std::string_view name) const {
    const Flag* f = find(name);
    return f && f->takes_value;
}

std::string FlagRegistry::apply(std::string_view name, const std::string& value) const {
    const Flag* f = find(name);
    if (!f) return "Unknown flag " + std::string(name) + ".";
    return f->handler ? f->handler(value) : std::string();
}

std::vector<std::string> FlagRegistry::describe() const {
    std::vector<std::string> out;
    for (const Flag& f : _flags) out.push_back(f.name + (f.takes_value ? " VALUE" : "") + "  " + f.help);
    return out;
}

void FlagRegistry::remove(std::string_view name) {
    std::erase_if(_flags, [&](const Flag& f) { return f.name == name; });
}
