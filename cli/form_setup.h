// Setting the window's controls the way a user would before pressing a start button.
#pragma once

#include "cli/command_line.h"
#include "form/controls.h"
#include "form/memory_form.h"
#include "web/endpoints.h"

#include <optional>

namespace velmora::cli {

// Fills the in-memory form from the command line and returns the start button to press.
Control PrepareForm(CommandLine const& line, MemoryForm& form);

// The radio button of the seller command's search mode, which the run clicks as a user does so
// that the seller list takes the mode's column titles; none for the buyer commands.
std::optional<Control> SearchModeButton(CommandLine const& line);

// The endpoints: the marketplace's, with the command line's replacements.
Endpoints EndpointsFor(CommandLine const& line);

} // namespace velmora::cli
