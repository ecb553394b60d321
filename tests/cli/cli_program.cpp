#include "cli_program.h"

namespace velmora::cli {

// The path comes from the build as this file's own definition, so that no other test file's
// compilation depends on where the build tree lies.
char const* CliProgramPath()
{
    return VELMORA_CLI_PATH;
}

}
