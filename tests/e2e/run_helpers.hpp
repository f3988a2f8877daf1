// Helpers for whole runs of the program: a scratch directory, piped runs
// and a terminal under tmux.
#pragma once

#include <string>
#include <vector>

namespace e2e {

// A fresh empty directory, removed again at the end of the test.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;

private:
    std::string path_;
};

struct PipedRun {
    std::string screen;  // everything the program wrote to its standard output
    int status = -1;     // exit status
};

// Runs the program in `dir` with `answers` as its standard input.  `pathPrefix`
// is put in front of PATH (for a stand-in print spooler).
PipedRun runPiped(const std::string& dir, const std::string& answers,
                  const std::string& pathPrefix = "");

struct CommandRun {
    std::string out;  // standard output
    std::string err;  // standard error
    int status = -1;  // exit status
};

// Runs the program in `dir` with these arguments (no shell between) and
// nothing on its standard input.
CommandRun runCommand(const std::string& dir, const std::vector<std::string>& args);

// A word for /bin/sh: in single quotes, whatever it holds.
std::string shellQuote(const std::string& s);

// The standard output of a shell command.
std::string capture(const std::string& command);

// The program's path and the source tree, from the build.
std::string programPath();
std::string sourcePath(const std::string& relative);

// A site file for tests: Hilltop, 73.5 W, 45.5 N, Eastern, daylight saving.
std::string siteRecord(double longitude, double latitude, double zone, const std::string& name,
                       int dst);

// A terminal of 80 columns and 25 rows with the program running in it.
// Empty when tmux is on PATH; otherwise the one line saying how to get it.
// The terminal is part of what the program promises, so a check that needs
// tmux fails with this line rather than pass unseen.
std::string tmuxMissing();

class Terminal {
public:
    Terminal(const std::string& dir, const std::string& command);
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Types literal text (no Enter) or presses Enter.
    void type(const std::string& text);
    void enter();
    void line(const std::string& text) {
        type(text);
        enter();
    }
    // The 25 rows as shown, trailing blanks removed.
    std::vector<std::string> rows();
    // Waits until `text` is shown (true) or a few seconds pass (false).
    bool waitFor(const std::string& text, double seconds = 10);
    // Waits until row `row` (1-based) starts with `text`.
    bool waitForRow(int row, const std::string& text, double seconds = 10);
    // Cursor position, 1-based.
    std::pair<int, int> cursor();
    std::string screenText();

private:
    std::string tmux(const std::string& args);
    std::string socket_;
};

}  // namespace e2e
