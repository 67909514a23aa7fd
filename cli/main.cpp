// vantor-liste: the listing engine without a window, for scripts and servers.
#include <csignal>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "cli/console_window.h"
#include "cli/options.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "platform/descriptor_budget.h"
#include "platform/locale.h"
#include "platform/terminal.h"

namespace {

extern "C" void onInterrupt(int) {
    vantor::cli::ConsoleWindow::interrupted = 1;
    // A second Ctrl-C ends the program at once.
    std::signal(SIGINT, SIG_DFL);
}

// The directory as the window's label would show it: absolute, without a trailing separator
// except for a root.
std::string displayPath(const std::filesystem::path& p) {
    const std::u8string abs = std::filesystem::absolute(p).lexically_normal().u8string();
    std::string s(abs.begin(), abs.end());
    while (s.size() > 1 && (s.back() == '/' || s.back() == '\\') &&
           !(s.size() == 3 && s[1] == ':')) {
        s.pop_back();
    }
    return s;
}

// Arguments are UTF-8; a std::string path would be read in the ANSI code page on Windows.
std::filesystem::path pathOf(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

int fail(const std::string& message) {
    vantor::platform::writeErr("vantor-liste : " + message +
                               "\nEssayez « vantor-liste --help ».\n");
    return 2;
}

int run(int argc, char** argv) {
    const std::vector<std::string> args = vantor::platform::arguments(argc, argv);
    vantor::cli::ParseResult parsed = vantor::cli::parse(args);
    if (!parsed.request)
        return fail(parsed.error);
    vantor::cli::Request& request = *parsed.request;
    if (request.help) {
        vantor::platform::writeOut(vantor::cli::usage());
        return 0;
    }
    if (request.version) {
        vantor::platform::writeOut(vantor::cli::versionText());
        return 0;
    }

    std::vector<std::string> dirs;
    for (const auto& d : request.directories) {
        std::error_code ec;
        if (!std::filesystem::is_directory(pathOf(d), ec))
            return fail("« " + d + " » n'est pas un répertoire");
        dirs.push_back(displayPath(pathOf(d)));
    }

    vantor::cli::ConsoleWindow window(std::move(request.scan),
                                      vantor::platform::stderrIsTerminal());
    request.config.decimalSeparator = vantor::platform::decimalSeparator();
    request.config.descriptorBudget = vantor::platform::raiseDescriptorLimit();
    vantor::Engine engine(window, std::move(request.config));
    window.attach(engine.state());
    window.setMaskList(request.masks);
    std::signal(SIGINT, onInterrupt);

    int status = 0;
    for (const auto& dir : dirs) {
        window.setDirectory(dir);
        try {
            engine.SpeedButton1Click();
        } catch (const vantor::UserError& e) {
            window.clearProgressLine();
            vantor::platform::writeErr(std::string("vantor-liste : ") + e.what() + ".\n");
            status = 1;
            break;
        }
        // After a Ctrl-C the lines found so far are printed and nothing more is walked.
        if (vantor::cli::ConsoleWindow::interrupted)
            break;
    }
    window.clearProgressLine();
    vantor::platform::setBinaryStdout();
    vantor::platform::writeOut(window.clipboard());
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        vantor::platform::writeErr(std::string("vantor-liste : erreur inattendue : ") + e.what() +
                                   "\n");
        return 1;
    }
}
