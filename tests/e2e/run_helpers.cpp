#include "run_helpers.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace e2e {

namespace fs = std::filesystem;

namespace {

int counter = 0;

std::string uniqueName(const std::string& stem) {
    return stem + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

}  // namespace

std::string shellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

std::string capture(const std::string& command) {
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return out;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    ::pclose(p);
    return out;
}

ScratchDir::ScratchDir() {
    // A folder of its own, made new: one a killed run left behind under a
    // recycled process number is never taken over with its files.
    std::string pattern = (fs::temp_directory_path() / "cometeph-e2e-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a scratch folder");
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

void ScratchDir::write(const std::string& name, const std::string& bytes) const {
    std::ofstream(file(name), std::ios::binary) << bytes;
}

std::string ScratchDir::read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool ScratchDir::exists(const std::string& name) const { return fs::exists(file(name)); }

std::string programPath() { return COMETEPH_BINARY; }

std::string sourcePath(const std::string& relative) {
    return std::string(COMETEPH_SOURCE_DIR) + "/" + relative;
}

std::string siteRecord(double longitude, double latitude, double zone, const std::string& name,
                       int dst) {
    std::ostringstream s;
    s << longitude << ',' << latitude << ',' << zone << ",\"" << name << "\"," << dst << "\r\n";
    return s.str();
}

namespace {

std::string fileText(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs `script` under /bin/sh with the three standard streams on these
// files (an empty name for standard error keeps it on the test's own); the
// exit status, or 128 + the signal that ended it.
int runScript(const std::string& script, const std::string& in, const std::string& out, const std::string& err) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!err.empty()) posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    char sh[] = "/bin/sh";
    char dashC[] = "-c";
    std::vector<char> body(script.begin(), script.end());
    body.push_back('\0');
    char* argv[] = {sh, dashC, body.data(), nullptr};
    pid_t pid = -1;
    int result = -1;
    if (posix_spawn(&pid, "/bin/sh", &actions, nullptr, argv, environ) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        result = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    return result;
}

}  // namespace

PipedRun runPiped(const std::string& dir, const std::string& answers,
                  const std::string& pathPrefix) {
    const std::string inName = (fs::temp_directory_path() / uniqueName("cometeph-in")).string();
    const std::string outName = (fs::temp_directory_path() / uniqueName("cometeph-out")).string();
    std::ofstream(inName, std::ios::binary) << answers;

    std::string script = "cd " + shellQuote(dir) + " && ";
    if (!pathPrefix.empty()) script += "PATH=" + shellQuote(pathPrefix) + ":\"$PATH\" ";
    script += "exec " + shellQuote(programPath());
    PipedRun run;
    run.status = runScript(script, inName, outName, "");
    run.screen = fileText(outName);
    fs::remove(inName);
    fs::remove(outName);
    return run;
}

std::string tmuxMissing() {
    if (std::system("command -v tmux >/dev/null 2>&1") == 0) return "";
    return "tmux is missing: install it with sudo apt-get install tmux";
}

CommandRun runCommand(const std::string& dir, const std::vector<std::string>& args) {
    const std::string outName = (fs::temp_directory_path() / uniqueName("cometeph-out")).string();
    const std::string errName = (fs::temp_directory_path() / uniqueName("cometeph-err")).string();
    // Under the leak checker, its summary of the suppressed leaks would land
    // on the program's standard error, which the tests read.
    // Built up piece by piece: GCC 12 warns falsely of overlap on
    // literal + temporary string.
    std::string script = "cd ";
    script += shellQuote(dir);
    script += " && LSAN_OPTIONS=\"${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0\" exec ";
    script += shellQuote(programPath());
    for (const std::string& arg : args) {
        script += ' ';
        script += shellQuote(arg);
    }
    CommandRun run;
    run.status = runScript(script, "/dev/null", outName, errName);
    run.out = fileText(outName);
    run.err = fileText(errName);
    fs::remove(outName);
    fs::remove(errName);
    return run;
}

Terminal::Terminal(const std::string& dir, const std::string& command) {
    socket_ = uniqueName("cometeph");
    // remain-on-exit keeps the last screen for reading after the program ends.
    tmux("-f /dev/null new-session -d -s run -x 80 -y 25 " +
         shellQuote("cd " + shellQuote(dir) + " && " + command) +
         " \\; set-option -t run remain-on-exit on");
}

Terminal::~Terminal() { tmux("kill-server"); }

std::string Terminal::tmux(const std::string& args) {
    return capture("tmux -L " + socket_ + " " + args + " 2>/dev/null");
}

void Terminal::type(const std::string& text) {
    // "--": an answer such as -5 is typed, not taken for an option of tmux.
    if (!text.empty()) tmux("send-keys -t run -l -- " + shellQuote(text));
}

void Terminal::enter() { tmux("send-keys -t run Enter"); }

std::vector<std::string> Terminal::rows() {
    std::vector<std::string> out;
    std::istringstream s(tmux("capture-pane -p -t run"));
    std::string row;
    while (std::getline(s, row)) {
        while (!row.empty() && row.back() == ' ') row.pop_back();
        out.push_back(row);
    }
    out.resize(25);
    return out;
}

std::string Terminal::screenText() {
    std::string text;
    for (const auto& r : rows()) text += r + "\n";
    return text;
}

bool Terminal::waitFor(const std::string& wanted, double seconds) {
    // The screen is read back without trailing blanks.
    std::string text = wanted;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (screenText().find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    return false;
}

bool Terminal::waitForRow(int row, const std::string& wanted, double seconds) {
    std::string text = wanted;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        const auto r = rows();
        if (r[std::size_t(row - 1)].rfind(text, 0) == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    return false;
}

std::pair<int, int> Terminal::cursor() {
    const std::string out = tmux("display-message -p -t run '#{cursor_y} #{cursor_x}'");
    int y = 0, x = 0;
    std::sscanf(out.c_str(), "%d %d", &y, &x);
    return {y + 1, x + 1};
}

}  // namespace e2e
