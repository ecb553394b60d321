#include "update_probe_program.h"

namespace velmora {

// The path comes from the build as this file's own definition, so that no other test file's
// compilation depends on where the build tree lies.
char const* UpdateProbeProgramPath()
{
    return VELMORA_UPDATE_PROBE;
}

}
