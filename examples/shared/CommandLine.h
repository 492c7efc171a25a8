#pragma once

#include "platform/graphics/DWGeometry.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

/// The lines of --help on --version and --help, the same in each example.
inline constexpr const char* commonOptionsHelp = R"(  --version         prints the version of the library, and ends
  --help, -h        prints this
)";

/// The arguments of an example: options that begin with "--", and one operand, which does not begin with "-" unless it
/// comes after "--". An option's value follows it, as in "--size 960x540", or is joined to it by "=", as in
/// "--size=960x540". -h is --help, and --version prints the version of the library.
///
/// A bad argument is told of in one line that begins with the program's name, and ends the program with 2; a failure
/// that stops it from doing its work ends it with 1.
class CommandLine {
public:
    struct Syntax {
        /// The program's name, its options and, last, the name of its operand.
        std::string usage;
        /// What --help prints below the usage line: the options, and the keys that the view takes.
        std::string help;
        std::set<std::string> flags;
        std::set<std::string> optionsWithValue;
    };

    /// Like the functions below, it says what is wrong and exits with 2 when an argument is bad, or prints the usage
    /// line when there are none. With --help it prints the usage line and the help on standard output, and exits
    /// with 0; so does --version with the program's name and the library's version.
    CommandLine(int argumentCount, char** arguments, Syntax syntax);

    /// Does what --help, -h or --version asks, as the constructor does, when one of them comes before "--". For a
    /// program that must look at them before it can tell its own options from others, which it reads later.
    static void answerHelpOrVersion(int argumentCount, char** arguments, const Syntax& syntax);

    const std::string& operand() const { return _operand; }
    bool has(const std::string& option) const { return _options.contains(option); }
    std::optional<std::string> value(const std::string& option) const;
    /// A value such as "1280x720": two whole numbers, written with digits alone.
    DWSize size(const std::string& option, DWSize fallback) const;

    /// What the option's value stands for; the first choice when it is not given. `what` names the kind of value in
    /// the message about one that is none of them.
    template <class T>
    T choice(const std::string& option, const std::string& what,
             const std::vector<std::pair<std::string, T>>& choices) const {
        std::string names;
        for (const auto& [name, meaning] : choices) {
            if (value(option).value_or(name) == name)
                return meaning;
            names += (names.empty() ? "" : ", ") + name;
        }
        refuse("unknown " + what + " '" + *value(option) + "'; one of " + names);
    }

    /// Says what is wrong with the arguments and exits with 2.
    [[noreturn]] void refuse(const std::string& fault) const;
    /// Says why the program cannot go on and exits with 1.
    [[noreturn]] void fail(const std::string& reason) const;
    /// Says in one line what went wrong, as `fail` does, and lets the program go on to its end.
    static void complain(const std::string& fault);
    /// Fails unless a file can be written at the path: one that is not a folder, in a folder that takes new files.
    void requireWritableFile(const std::string& path) const;
    /// Fails unless nothing is at the path yet, and a file can be written there.
    void requireNewFile(const std::string& path) const;

private:
    static bool isHelpOrVersion(std::string_view argument);
    /// Prints the help or the version, and exits with 0.
    [[noreturn]] static void answer(std::string_view helpOrVersion, const Syntax& syntax);
    static std::string programName(const Syntax& syntax);
    void takeOperand(const std::string& argument);
    [[noreturn]] void exitWithUsage() const;
    std::string programName() const;
    std::string operandName() const;

    Syntax _syntax;
    std::map<std::string, std::string> _options;
    std::string _operand;
};
