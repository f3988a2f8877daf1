// The commands of the command line.  Each adds its subcommand and options to
// the application and returns what runs it once the arguments are parsed.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace CLI {
class App;
}

namespace cli {

// Runs a parsed command; returns the exit status.
using CommandRun = std::function<int()>;

struct Command {
    CLI::App* app = nullptr;  // the subcommand
    CommandRun run;
};

Command addReportCommand(CLI::App& app);
Command addChartCommand(CLI::App& app);
Command addElementsCommand(CLI::App& app);
Command addTonightCommand(CLI::App& app);
Command addUpdateCommand(CLI::App& app);
Command addSiteCommand(CLI::App& app);

// A usage error: "cometeph: <option>: <reason>" on standard error; returns 2.
int usageError(std::string_view option, std::string_view reason);

// A failure while running: "cometeph: <message>" on standard error; returns 1.
int runFailure(std::string_view message);

}  // namespace cli
