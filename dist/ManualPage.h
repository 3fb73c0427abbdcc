#pragma once

// The manual page of the jetwash command (section 6, games), written from the parser's own
// option table (DescribeCommandLine) so that it cannot drift from --help.

#include "CommandLine.h"

#include <iosfwd>
#include <string>

namespace jetwash
{

void WriteManualPage(const CommandLineHelp& _help, const std::string& _version, std::ostream& _out);

// _text as roff prints it: backslashes kept, a leading dot or apostrophe not read as a request,
// and every dash of a flag ("--data-dir") written as a minus sign, hyphens in words left be.
std::string RoffText(const std::string& _text);

} // namespace jetwash
