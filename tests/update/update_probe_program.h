// The small program of the end-to-end update test, which carries the update subsystem, as the
// build made it.
#pragma once

namespace velmora {

char const* UpdateProbeProgramPath();

}
