#include "cli/command_line.hpp"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <new>
#include <sstream>
#include <vector>

#include "cli/commands.hpp"
#include "cli/option_values.hpp"
#include "cli/report_output.hpp"
#include "console/text_cut.hpp"

#ifndef COMETEPH_VERSION
#define COMETEPH_VERSION "unknown"
#endif

namespace cli {

namespace {

// The longest message of the option library shown, in characters.
constexpr std::size_t MESSAGE_LIMIT = 300;

constexpr const char* VERSION_LINE = "cometeph " COMETEPH_VERSION;

}  // namespace

int usageError(std::string_view option, std::string_view reason) {
    return reportFailure({std::string(option), std::string(reason), 2});
}

int runFailure(std::string_view message) {
    printProblem(message);
    return 1;
}

namespace {

int parseAndRun(int argc, const char* const* argv) {
    CLI::App app{"Comet ephemerides for the amateur observer. Without arguments the program asks its\n"
                 "questions one by one; with a command it runs without questions.",
                 "cometeph"};
    app.set_version_flag("--version", VERSION_LINE, "Print the version and exit");
    app.require_subcommand(1, 1);
    app.footer(
        "Examples:\n"
        "  cometeph update\n"
        "  cometeph site --lat 45.5 --lon -73.57 --tz America/Toronto --name Montreal\n"
        "  cometeph tonight\n"
        "  cometeph report --elements examples/neowise.txt --from 2020-07-10 --days 14\n"
        "  cometeph elements --list CometEls.txt\n"
        "Run 'cometeph COMMAND --help' for the options of a command.");

    const std::vector<Command> commands = {addReportCommand(app), addChartCommand(app), addElementsCommand(app),
                                           addTonightCommand(app), addUpdateCommand(app),
                                           addSiteCommand(app)};

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) {
            // --help, --version: on standard output, which may be full or
            // closed like any other output.
            std::ostringstream text;
            app.exit(e, text, text);
            return writeWholeOutput("-", text.str());
        }
        // The library's message quotes the arguments it could not take: one
        // line, cut as option values are.
        std::string message = e.what();
        for (char& c : message) {
            if (c == '\n') c = ' ';
        }
        if (const std::string cut = console::firstCharacters(message, MESSAGE_LIMIT); cut.size() < message.size())
            message = cut + "...";
        // The help that lists the option at fault: the command's, once the
        // command is known.
        std::string help = "cometeph --help";
        for (const Command& command : commands)
            if (command.app->parsed()) help = "cometeph " + command.app->get_name() + " --help";
        printProblem(message + " (see '" + help + "')");
        return 2;
    }
    for (const Command& command : commands) {
        if (command.app->parsed()) return command.run();
    }
    return 2;
}

}  // namespace

int runCommandLine(int argc, const char* const* argv) {
    // The version alone is answered before the commands and their options
    // are built, which takes most of the time of so short a run; the
    // option library answers the same line for it within other words.
    if (argc == 2 && std::string_view(argv[1]) == "--version")
        return writeWholeOutput("-", std::string(VERSION_LINE) + "\n");
    // The last word on whatever no command foresaw: one line, status 1; a
    // file not finished was removed as its output was dropped.
    try {
        return parseAndRun(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("cometeph: out of memory\n", stderr);
        return 1;
    } catch (const std::exception& e) {
        return runFailure(std::string("unexpected failure: ") + e.what());
    } catch (...) {
        return runFailure("unexpected failure");
    }
}

}  // namespace cli
