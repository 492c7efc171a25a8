#pragma once

#include "platform/graphics/DWGeometry.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

/// The arguments of an example: options that begin with "--", and one operand.
class CommandLine {
public:
    struct Syntax {
        std::string usage;
        /// What --help prints below the usage line: the options, and the keys that the view takes.
        std::string help;
        std::set<std::string> flags;
        std::set<std::string> optionsWithValue;
    };

    /// Like the functions below, it prints the usage line and exits with 2 when an argument is bad. With --help it
    /// prints the usage line and the help on standard output, and exits with 0.
    CommandLine(int argumentCount, char** arguments, Syntax syntax);

    const std::string& operand() const { return _operand; }
    bool has(const std::string& option) const { return _options.contains(option); }
    std::optional<std::string> value(const std::string& option) const;
    /// A value such as "1280x720".
    DWSize size(const std::string& option, DWSize fallback) const;

    /// What the option's value stands for; the first choice when it is not given.
    template <class T>
    T choice(const std::string& option, const std::vector<std::pair<std::string, T>>& choices) const {
        for (const auto& [name, meaning] : choices)
            if (value(option).value_or(name) == name)
                return meaning;
        exitWithUsage();
    }

private:
    [[noreturn]] void exitWithUsage() const;

    Syntax _syntax;
    std::map<std::string, std::string> _options;
    std::string _operand;
};
