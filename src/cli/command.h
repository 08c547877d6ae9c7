#pragma once
// The commands of tarnx-cli. Each command lives in its own cmd_<name>.cpp and registers itself
// with a static CommandRegistration, so adding a command touches no other file.

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace tnx::cli {

struct Command {
    std::string name;
    std::string usage;    // e.g. "list FILE [--json]"
    std::string summary;  // one line for --help
    // Runs with the arguments after the command name; returns the exit code. Errors print the
    // program's own message to `err` and return non-zero.
    std::function<int(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)>
        run;
};

std::vector<Command>& commands();

struct CommandRegistration {
    explicit CommandRegistration(Command c) { commands().push_back(std::move(c)); }
};

// Small argument helpers shared by the commands.
bool hasFlag(std::vector<std::string>& args, const std::string& flag);  // removes it when found
// Removes "--name VALUE" and returns VALUE; empty when absent. `ok` is false when the value is
// missing.
std::string takeOption(std::vector<std::string>& args, const std::string& name, bool& ok);
// A JSON string literal (quotes and escapes) of UTF-8 text.
std::string jsonString(const std::string& s);

}  // namespace tnx::cli
