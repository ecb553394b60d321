// The velmora-cli program the tests run, as the build made it.
#pragma once

namespace velmora::cli {

char const* CliProgramPath();

}
