#pragma once
// Command-line flags that layers above the runner add (--data-dir, --app-config, --play...), so
// the runner's parser never has to know them. A handler takes the flag's value ("" for a flag
// without one) and answers an error sentence, or "" when it took it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class FlagRegistry {
public:
    using Handler = std::function<std::string(const std::string& value)>;

    static FlagRegistry& instance();

    // False (and an error logged) when the name is taken or does not start with "--".
    bool add(std::string name, bool takes_value, Handler handler, std::string help = {});
    bool has(std::string_view name) const;
    bool takes_value(std::string_view name) const;
    // Runs the flag's handler; the answer is its error sentence.
    std::string apply(std::string_view name, const std::string& value) const;
    // "--flag VALUE  help" lines, for --help.
    std::vector<std::string> describe() const;
    void remove(std::string_view name);

private:
    struct Flag {
        std::string name;
        bool takes_value = false;
        Handler handler;
        std::string help;
    };
    const Flag* find(std::string_view name) const;
    std::vector<Flag> _flags;
};
