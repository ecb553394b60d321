// What velmora-cli needs of the system around it before it runs: its arguments as UTF-8, its
// standard streams taking bytes as they are (UTF-8 text, LF or CR LF as the format writes it),
// and whether standard error is a terminal (the progress line is shown only there).
#pragma once

#include <string>
#include <vector>

namespace velmora::cli {

// The arguments after the program's name, in UTF-8. On Windows they are read as the system
// holds them (UTF-16), not through the code page argv was made with.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// Standard output and error write bytes unchanged; a Windows console shows them as UTF-8.
void PrepareStandardStreams();

bool StandardErrorIsTerminal();

} // namespace velmora::cli
