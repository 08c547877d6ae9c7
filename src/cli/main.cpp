// tarnx-cli: the command-line companion of tarnx. It drives the same libraries without a display,
// so that a lab can script it and every capability can be checked from outside the GUI.

#include <algorithm>
#include <cctype>
#include <iostream>

#include "cli/command.h"
#include "tarnx_version.h"

namespace tnx::cli {

// A function-local static, so the static registrations in other files find it constructed,
// whatever order they run in.
std::vector<Command>& commands() {
    static std::vector<Command> all;
    return all;
}

// Only the first occurrence is erased; a repeated flag stays in args.
bool hasFlag(std::vector<std::string>& args, const std::string& flag) {
    auto it = std::find(args.begin(), args.end(), flag);
    if (it == args.end()) return false;
    args.erase(it);
    return true;
}

// Only the first "--name" is handled. When it is the last argument it is removed, ok becomes false
// and the result is empty.
std::string takeOption(std::vector<std::string>& args, const std::string& name, bool& ok) {
    ok = true;
    auto it = std::find(args.begin(), args.end(), name);
    if (it == args.end()) return {};
    if (it + 1 == args.end()) {
        ok = false;
        args.erase(it);
        return {};
    }
    std::string v = *(it + 1);
    args.erase(it, it + 2);
    return v;
}

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    static const char* hex = "0123456789abcdef";
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

namespace {

// Whether `usage` names the option `arg` ("--name", as a whole word).
bool UsageNames(const std::string& usage, const std::string& arg) {
    // A match counts when it ends the usage or is followed by a character that is neither
    // alphanumeric nor '-'. So "--link" is named in "[--link usb|...]" but not by "--linker"; what
    // comes before a match is not checked.
    for (size_t at = usage.find(arg); at != std::string::npos; at = usage.find(arg, at + 1)) {
        const size_t end = at + arg.size();
        const bool whole =
            end == usage.size() ||
            !(std::isalnum(static_cast<unsigned char>(usage[end])) || usage[end] == '-');
        if (whole) return true;
    }
    return false;
}

// After a command refused its arguments: the options it does not know, named, so that a typo
// is not left to be found in the usage line.
void NameUnknownOptions(const Command& c, const std::vector<std::string>& args) {
    // Only arguments that start with "--" and are longer than two characters are checked against
    // the usage.
    for (const std::string& arg : args)
        if (arg.size() > 2 && arg.rfind("--", 0) == 0 && !UsageNames(c.usage, arg))
            std::cerr << "tarnx-cli " << c.name << ": unknown option '" << arg << "'\n";
}

void usage(std::ostream& out) {
    out << "Usage: tarnx-cli COMMAND [ARGS...]\n\nCommands:\n";
    // Sorts a copy, so the registry keeps its registration order.
    auto all = commands();
    std::sort(all.begin(), all.end(), [](auto& a, auto& b) { return a.name < b.name; });
    for (const auto& c : all) out << "  " << c.usage << "\n      " << c.summary << "\n";
    out << "\nRun 'tarnx-cli COMMAND --help' for the command's usage, 'tarnx-cli --version' for "
           "the version.\n";
}
}  // namespace

}  // namespace tnx::cli

int main(int argc, char** argv) {
    using namespace tnx::cli;
    std::vector<std::string> args(argv + 1, argv + argc);
    // --version is answered only when it is the one argument.
    if (args.size() == 1 && args[0] == "--version") {
        std::cout << "tarnx-cli " << TARNX_VERSION << "\n";
        return 0;
    }
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        usage(std::cout);
        // No arguments at all is a usage error (exit 2); asking for help explicitly exits 0.
        return args.empty() ? 2 : 0;
    }
    for (const auto& c : commands()) {
        if (c.name != args[0]) continue;
        std::vector<std::string> rest(args.begin() + 1, args.end());
        // A --help anywhere after the command name prints its usage instead of running it.
        if (std::find(rest.begin(), rest.end(), "--help") != rest.end()) {
            std::cout << "Usage: tarnx-cli " << c.usage << "\n" << c.summary << "\n";
            return 0;
        }
        try {
            const int code = c.run(rest, std::cout, std::cerr);
            // Exit code 2 marks refused arguments, so the unknown options are named after the
            // command's own message.
            if (code == 2) NameUnknownOptions(c, rest);
            return code;
        } catch (const std::exception& e) {
            std::cerr << "tarnx-cli: " << e.what() << "\n";
            return 1;
        }
    }
    std::cerr << "tarnx-cli: unknown command '" << args[0] << "'\n";
    usage(std::cerr);
    return 2;
}
