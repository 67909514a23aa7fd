// vantor-liste: the listing engine without a window, for scripts and servers.
#include <clocale>
#include <csignal>
#include <exception>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "cli/console_window.h"
#include "cli/options.h"
#include "cli/output.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "platform/descriptor_budget.h"
#include "platform/locale.h"
#include "platform/terminal.h"
#include "platform/thread_start.h"

namespace {

extern "C" void onInterrupt(int) {
    vantor::cli::ConsoleWindow::interrupted = 1;
    // A second Ctrl-C ends the program at once.
    std::signal(SIGINT, SIG_DFL);
}

// The directory as the window's label would show it: absolute, without a trailing separator
// except for a root. It is the folder the system finds, resolved once: "link/.." is the parent
// of the link's target, as for ls and find, not the folder that holds the link.
std::string displayPath(const std::filesystem::path& p) {
    std::error_code ec;
    std::filesystem::path resolved = std::filesystem::canonical(p, ec);
    // Not resolved (a folder on the way that cannot be searched): the walk opens it as given,
    // so that the system resolves it, and names the reason if it cannot.
    if (ec)
        resolved = std::filesystem::absolute(p);
    const std::u8string abs = resolved.u8string();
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

bool gEscapeErr = false;

// A path or an argument for standard error.
std::string shown(const std::string& text) {
    return gEscapeErr ? vantor::cli::shownOnTerminal(text, "") : text;
}

int fail(const std::string& message) {
    vantor::platform::writeErr("vantor-liste : " + message +
                               "\nEssayez « vantor-liste --help ».\n");
    return 2;
}

// Ends the program by `sig` with its default action, so that the caller sees the signal itself
// (a shell: 128 + its number), as it would have without the handler or the ignoring.
[[noreturn]] void endBy(int sig) {
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    std::_Exit(128 + sig);  // where the signal's default action does not end the program
}

// A failed write of the list: a reader that went away is no error to tell.
int writeFailed(const vantor::cli::Output& out) {
    if (out.status() == vantor::platform::WriteStatus::BrokenPipe) {
#ifdef SIGPIPE
        endBy(SIGPIPE);
#else
        return 1;
#endif
    }
    vantor::platform::writeErr("vantor-liste : la liste n'a pas pu être écrite : " + out.reason() +
                               "\n");
    return 1;
}

int run(int argc, char** argv) {
    const std::vector<std::string> args = vantor::platform::arguments(argc, argv);
    gEscapeErr = vantor::platform::stderrIsTerminal();
    vantor::cli::ParseResult parsed = vantor::cli::parse(args);
    if (!parsed.request)
        return fail(shown(parsed.error));
    vantor::cli::Request& request = *parsed.request;
    vantor::cli::Output out(vantor::platform::stdoutIsTerminal());
    if (request.help || request.version) {
        out.write(request.help ? vantor::cli::usage() : vantor::cli::versionText());
        return out.flush() ? 0 : writeFailed(out);
    }

    // Usage errors come before any walk: a directory that does not exist is one; a directory
    // that exists but cannot be read is told by the walk, which goes on with the others.
    std::vector<std::string> dirs;
    for (const auto& d : request.directories) {
        std::error_code ec;
        const auto st = std::filesystem::status(pathOf(d), ec);
        if (st.type() == std::filesystem::file_type::not_found)
            return fail("« " + shown(d) + " » n'existe pas");
        if (!ec && st.type() != std::filesystem::file_type::directory)
            return fail("« " + shown(d) + " » n'est pas un répertoire");
        dirs.push_back(displayPath(pathOf(d)));
    }
    vantor::platform::setBinaryStdout();
    if (request.utf8)
        vantor::platform::setUtf8Stdout();
    vantor::cli::ConsoleWindow window(std::move(request.scan), out, gEscapeErr, gEscapeErr);
    request.config.decimalSeparator = vantor::platform::decimalSeparator();
    request.config.descriptorBudget = vantor::platform::raiseDescriptorLimit();
    // No window to keep answering: the walk reads for itself where that costs no waiting.
    request.config.walkMayRead = true;
    request.config.keepsSheet = false;
    vantor::Engine engine(window, std::move(request.config));
    // The list printed is the one of the last run that the engine will not refuse.
    const std::vector<bool> runs = engine.wouldRun(dirs);
    std::size_t printedRun = 0;
    for (std::size_t i = 0; i < runs.size(); ++i)
        if (runs[i])
            printedRun = i;
    std::signal(SIGINT, onInterrupt);

    bool failed = false;
    std::size_t stoppedAt = dirs.size();
    for (std::size_t i = 0; i < dirs.size(); ++i) {
        window.setPrintedRun(i == printedRun);
        vantor::RunOutcome outcome;
        try {
            engine.setDirectoryShown(dirs[i]);
            outcome = engine.SpeedButton1Click(dirs[i], request.masks);
        } catch (const vantor::UserError& e) {
            window.clearProgressLine();
            vantor::platform::writeErr("vantor-liste : " + shown(e.what()) + ".\n");
            failed = true;
            break;
        }
        // After a Ctrl-C the lines found so far are printed and nothing more is walked.
        if (outcome.kind == vantor::RunOutcome::Kind::Stopped) {
            stoppedAt = i;
            break;
        }
    }
    window.clearProgressLine();
    const bool written = out.flush();
    if (const std::string fallback = vantor::platform::collationFallback(); !fallback.empty())
        vantor::platform::writeErr("vantor-liste : " + fallback + ".\n");

    if (vantor::cli::ConsoleWindow::interrupted) {
        if (!written && out.status() != vantor::platform::WriteStatus::BrokenPipe)
            writeFailed(out);
        if (stoppedAt < dirs.size()) {
            std::string left = shown(dirs[stoppedAt]) + " (en partie)";
            for (std::size_t i = stoppedAt + 1; i < dirs.size(); ++i)
                left += ", " + shown(dirs[i]);
            vantor::platform::writeErr(
                "vantor-liste : interrompu, la liste est incomplète ; non parcouru : " + left +
                "\n");
        }
        endBy(SIGINT);
    }
    if (!written)
        return writeFailed(out);
    if (failed || window.anyNotRead())
        return 1;
    // A list cut at --max-lignes is no failure, but no whole list either: a script that needs
    // every entry can tell, and lift the cap.
    return engine.capReached() ? 3 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The system's reasons in the user's language; numbers and collation are asked for apart.
#ifdef LC_MESSAGES
    std::setlocale(LC_MESSAGES, "");
    std::setlocale(LC_CTYPE, "");
#endif
#ifdef SIGXFSZ
    // A file grown past its limit is a write error to tell, not a silent end.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    vantor::platform::shareThreadHeaps();
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        // The list goes out only once sorted: what runs out of memory, the walk or the sort,
        // does so before any of it is written.
        vantor::platform::writeErr(
            "vantor-liste : mémoire insuffisante, la liste n'a pas été écrite ; --max-lignes "
            "limite sa longueur.\n");
        return 1;
    } catch (const std::exception& e) {
        vantor::platform::writeErr(std::string("vantor-liste : erreur inattendue : ") + e.what() +
                                   "\n");
        return 1;
    }
}
