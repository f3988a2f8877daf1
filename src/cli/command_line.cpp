#include "cli/command_line.hpp"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <vector>

#include "cli/commands.hpp"
#include "cli/option_values.hpp"
#include "console/names.hpp"

#ifndef COMETEPH_VERSION
#define COMETEPH_VERSION "unknown"
#endif

namespace cli {

int usageError(std::string_view option, std::string_view reason) {
    return reportFailure({std::string(option), std::string(reason), 2});
}

int runFailure(std::string_view message) {
    // A file name in the line may hold anything: never a terminal control sequence.
    const std::string shown = console::printableText(message);
    std::fprintf(stderr, "cometeph: %s\n", shown.c_str());
    return 1;
}

int runCommandLine(int argc, const char* const* argv) {
    CLI::App app{"Comet ephemerides for the amateur observer. Without arguments the program asks its\n"
                 "questions one by one; with a command it runs without questions.",
                 "cometeph"};
    app.set_version_flag("--version", std::string("cometeph ") + COMETEPH_VERSION, "Print the version and exit");
    app.require_subcommand(1, 1);
    app.footer(
        "Examples:\n"
        "  cometeph report --elements examples/neowise.txt --from 2020-07-10 --days 14\n"
        "  cometeph elements --list CometEls.txt\n"
        "Run 'cometeph COMMAND --help' for the options of a command.");

    const std::vector<Command> commands = {addReportCommand(app), addChartCommand(app), addElementsCommand(app),
                                           addTonightCommand(app)};

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return app.exit(e);  // --help, --version: on standard output
        std::string message = e.what();
        for (char& c : message) {
            if (c == '\n') c = ' ';
        }
        std::fprintf(stderr, "cometeph: %s (see 'cometeph --help')\n", message.c_str());
        return 2;
    }
    for (const Command& command : commands) {
        if (command.app->parsed()) return command.run();
    }
    return 2;
}

}  // namespace cli
