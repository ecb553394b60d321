// velmora-cli: the collectors without a window, for scripts and scheduled jobs.
#include "cli/console.h"
#include "cli/interrupts.h"
#include "cli/run_command.h"

#include <iostream>

int main(int argc, char** argv)
{
    velmora::cli::PrepareStandardStreams();
    velmora::cli::InstallInterruptHandlers();
    // Arguments are converted to UTF-8 here, once; the parser sees only these strings.
    std::vector<std::string> const arguments = velmora::cli::Utf8Arguments(argc, argv);
    auto const err_kind = velmora::cli::StandardErrorIsTerminal()
        ? velmora::cli::StandardErrorKind::Terminal
        : velmora::cli::StandardErrorKind::FileOrPipe;
    // The command's result becomes the process's exit status.
    return velmora::cli::RunCommand(arguments, std::cout, std::cerr, err_kind);
}
