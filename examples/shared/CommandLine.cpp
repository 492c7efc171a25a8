#include "shared/CommandLine.h"

#include "platform/runtime/PNFormat.h"

#include <cstdio>
#include <cstdlib>

CommandLine::CommandLine(int argumentCount, char** arguments, Syntax syntax) : _syntax(std::move(syntax)) {
    for (int index = 1; index < argumentCount; ++index) {
        const std::string argument = arguments[index];
        if (argument == "--help") {
            std::printf("usage: %s\n\n%s", _syntax.usage.c_str(), _syntax.help.c_str());
            std::exit(0);
        }
        if (_syntax.flags.contains(argument))
            _options[argument] = "";
        else if (_syntax.optionsWithValue.contains(argument) && index + 1 < argumentCount)
            _options[argument] = arguments[++index];
        else if (!argument.starts_with("--") && _operand.empty())
            _operand = argument;
        else
            exitWithUsage();
    }
    if (_operand.empty())
        exitWithUsage();
}

std::optional<std::string> CommandLine::value(const std::string& option) const {
    return has(option) ? std::optional(_options.at(option)) : std::nullopt;
}

DWSize CommandLine::size(const std::string& option, DWSize fallback) const {
    const auto text = value(option);
    if (!text)
        return fallback;
    const std::size_t cross = text->find('x');
    const DWSize size{PNParseDouble(text->substr(0, cross)).value_or(0),
                      PNParseDouble(text->substr(cross + 1)).value_or(0)};
    constexpr double largestSide = 16384;
    if (cross == std::string::npos || size.isEmpty() || size.width > largestSide || size.height > largestSide)
        exitWithUsage();
    return size;
}

void CommandLine::exitWithUsage() const {
    std::fprintf(stderr, "usage: %s\n", _syntax.usage.c_str());
    std::exit(2);
}
