/*
 * Sorts an example's arguments into one operand and a map of options in a single pass, guided by a
 * Syntax that says which options are flags and which take a value. The first argument that breaks
 * a rule ends the program, so a constructed object holds a non-empty operand. Option values are
 * kept as text and read only when asked for, which is when a bad size is refused. Messages take
 * the program's and the operand's name from the first and last word of the usage line, so that
 * line must keep this form.
 */
#include "shared/CommandLine.h"

#include "platform/runtime/PNFormat.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

// The syntax has to be stored before parsing starts, since the messages of refuse and
// exitWithUsage read the usage line from it.
CommandLine::CommandLine(int argumentCount, char** arguments, Syntax syntax) : _syntax(std::move(syntax)) {
    if (argumentCount < 2)
        exitWithUsage();
    bool hasEndedOptions = false;
    for (int index = 1; index < argumentCount; ++index) {
        const std::string argument = arguments[index];
        // A lone "-" is an operand. An empty argument also comes here, and takeOperand refuses it.
        if (hasEndedOptions || argument == "-" || !argument.starts_with('-')) {
            takeOperand(argument);
        } else if (argument == "--") {
            hasEndedOptions = true;
        } else if (isHelpOrVersion(argument)) {
            // Ends the program at once: a bad argument before this one has been refused already,
            // and those after it are not looked at.
            answer(argument, _syntax);
        } else {
            // "--name=value" or "--name value".
            const std::size_t equals = argument.starts_with("--") ? argument.find('=') : std::string::npos;
            // With no "=", npos makes this the whole argument. "--size=960x540" gives "--size"
            // here and "960x540" below; only the first "=" splits.
            const std::string option = argument.substr(0, equals);
            // As "--help=1" does.
            if (_syntax.flags.contains(option) || isHelpOrVersion(option)) {
                if (equals != std::string::npos)
                    refuse(option + " takes no value");
                // The key alone marks a flag as given, so has() is true and value() is an empty
                // string.
                _options[option] = "";
            } else if (!_syntax.optionsWithValue.contains(option)) {
                refuse("unknown option '" + option + "'; --help lists them");
            } else if (equals != std::string::npos) {
                // When an option is repeated, the last value stands. A value that begins with "--"
                // can only be given in this joined form.
                _options[option] = argument.substr(equals + 1);
                if (_options[option].empty())
                    refuse(option + " needs a value");
            } else {
                // An option that follows at once is taken for a forgotten value rather than for a file of that name.
                if (index + 1 == argumentCount || std::string_view(arguments[index + 1]).starts_with("--") ||
                    !*arguments[index + 1])
                    refuse(option + " needs a value");
                // Steps over the value, or the loop would take it for the operand next.
                _options[option] = arguments[++index];
            }
        }
    }
    if (_operand.empty())
        refuse("no " + operandName() + " given");
}

// Looks at each argument by itself, without consulting the options in the syntax. A "-h" that is
// the value of an option is therefore answered here, while the constructor would store it.
void CommandLine::answerHelpOrVersion(int argumentCount, char** arguments, const Syntax& syntax) {
    for (int index = 1; index < argumentCount && std::string_view(arguments[index]) != "--"; ++index)
        if (isHelpOrVersion(arguments[index]))
            answer(arguments[index], syntax);
}

bool CommandLine::isHelpOrVersion(std::string_view argument) {
    return argument == "--help" || argument == "-h" || argument == "--version";
}

void CommandLine::answer(std::string_view helpOrVersion, const Syntax& syntax) {
    if (helpOrVersion == "--version")
        std::printf("%s (Telbrin) %s\n", programName(syntax).c_str(), TELBRIN_VERSION);
    else
        std::printf("usage: %s\n\n%s", syntax.usage.c_str(), syntax.help.c_str());
    std::exit(0);
}

void CommandLine::takeOperand(const std::string& argument) {
    // An empty _operand means that none was taken yet, which holds because an empty argument is
    // refused below.
    if (!_operand.empty())
        refuse("one " + operandName() + " only, but '" + argument + "' follows '" + _operand + "'");
    if (argument.empty())
        refuse("the " + operandName() + " is empty");
    _operand = argument;
}

std::optional<std::string> CommandLine::value(const std::string& option) const {
    // The check comes first because at() throws for a missing key.
    return has(option) ? std::optional(_options.at(option)) : std::nullopt;
}

namespace {

/// Digits alone: no sign, point or exponent.
std::optional<double> wholeNumber(std::string_view text) {
    unsigned number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // from_chars stops at the first character that is no digit, so "960px" leaves end short of the
    // text. A number too large for unsigned sets the error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return number;
}

} // namespace

DWSize CommandLine::size(const std::string& option, DWSize fallback) const {
    const auto text = value(option);
    if (!text)
        return fallback;
    const std::size_t cross = text->find('x');
    // A side that cannot be read becomes 0, for the check below to refuse. "960x540x2" splits at
    // the first "x", and "540x2" is no number, so its height is 0.
    const DWSize size{wholeNumber(std::string_view(*text).substr(0, cross)).value_or(0),
                      cross == std::string::npos ? 0
                                                 : wholeNumber(std::string_view(*text).substr(cross + 1)).value_or(0)};
    constexpr double largestSide = 16384;
    if (size.isEmpty() || size.width > largestSide || size.height > largestSide)
        refuse(PNFormat("bad size '%@'; the width and the height in points, such as 960x540, each up to %g", *text,
                        largestSide));
    return size;
}

void CommandLine::refuse(const std::string& fault) const {
    std::fprintf(stderr, "%s: %s\n", programName().c_str(), fault.c_str());
    std::exit(2);
}

void CommandLine::fail(const std::string& reason) const {
    std::fprintf(stderr, "%s: %s\n", programName().c_str(), reason.c_str());
    std::exit(1);
}

void CommandLine::complain(const std::string& fault) {
    // Being static, it has no usage line to take the name from, and uses the name under which the
    // program was started.
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, fault.c_str());
}

void CommandLine::requireWritableFile(const std::string& path) const {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare "a.png" has no parent path and goes to the current folder; "out/a.png" gives "out".
    const std::string folder = parent.empty() ? "." : parent.string();
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored))
        fail(PNFormat("cannot write %@: it is a folder", path));
    if (!std::filesystem::is_directory(folder, ignored))
        fail(PNFormat("cannot write %@: there is no folder %@", path, folder));
    // Adding a name to a folder takes both write and search permission on it.
    if (access(folder.c_str(), W_OK | X_OK) != 0)
        fail(PNFormat("cannot write %@: %@", path, std::strerror(errno)));
}

void CommandLine::requireNewFile(const std::string& path) const {
    requireWritableFile(path);
    // symlink_status does not follow links, so even a link that leads nowhere counts as existing.
    if (std::error_code ignored; std::filesystem::exists(std::filesystem::symlink_status(path, ignored)))
        fail(path + " exists already");
}

void CommandLine::exitWithUsage() const {
    std::fprintf(stderr, "usage: %s\n", _syntax.usage.c_str());
    std::exit(2);
}

std::string CommandLine::programName() const {
    return programName(_syntax);
}

std::string CommandLine::programName(const Syntax& syntax) {
    // Without a space, find gives npos and the whole line is the name.
    return syntax.usage.substr(0, syntax.usage.find(' '));
}

std::string CommandLine::operandName() const {
    // Without a space, npos + 1 wraps to 0, and again the whole line is taken.
    return _syntax.usage.substr(_syntax.usage.rfind(' ') + 1);
}
