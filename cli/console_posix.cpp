/*
 * On POSIX the arguments pass through unchanged, and the streams need no preparation.
 */
#include "cli/console.h"

#include <unistd.h>

namespace velmora::cli {

std::vector<std::string> Utf8Arguments(int argc, char** argv)
{
    // Skips argv[0], the program's name.
    return {argv + 1, argv + argc};
}

void PrepareStandardStreams()
{
}

bool StandardErrorIsTerminal()
{
    return isatty(STDERR_FILENO);
}

} // namespace velmora::cli
