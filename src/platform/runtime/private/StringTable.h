#pragma once

#include <map>
#include <string>
#include <string_view>

using StringTable = std::map<std::string, std::string, std::less<>>;

/// Adds the entries of a strings file whose keys the table does not have yet. Texts are UTF-8 with the escapes \n,
/// \t, \", \\ and \U00D7. Stops at the first mistake, and answers whether there was none.
bool readStringsFile(std::string_view text, StringTable& table);
