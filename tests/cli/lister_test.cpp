// Runs the real vantor-liste on temporary trees, its standard output and error caught in files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include "support/windows_tree.h"
#else
#include <sys/wait.h>

#include <cstdlib>

#include "support/child_process.h"
#endif

#include "support/temp_dir.h"

namespace {

using vantor::test::readFile;
using vantor::test::TempDir;

struct Result {
    int status;
    std::string out, err;
};

#ifdef _WIN32

using vantor::test::wide;

// As CommandLineToArgvW and the C runtime read it back: backslashes count only before a quote.
std::wstring quoted(const std::wstring& arg) {
    std::wstring q = L"\"";
    std::size_t slashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++slashes;
            continue;
        }
        q.append(c == L'"' ? 2 * slashes + 1 : slashes, L'\\');
        slashes = 0;
        q += c;
    }
    q.append(2 * slashes, L'\\');
    return q + L"\"";
}

// A cross-build knows the program by its Unix path; Wine says where its drives put it.
std::wstring programPath() {
    const std::string path = VANTOR_LISTE;
    using ToDos = WCHAR*(CDECL*)(const char*);
    const auto toDos = reinterpret_cast<ToDos>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_dos_file_name")));
    if (path.empty() || path[0] != '/' || toDos == nullptr)
        return wide(path);
    WCHAR* dos = toDos(path.c_str());
    if (dos == nullptr)
        return wide(path);
    std::wstring out = dos;
    HeapFree(GetProcessHeap(), 0, dos);
    return out;
}

HANDLE createOutput(const std::filesystem::path& p) {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    return CreateFileW(p.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

Result run(const TempDir& scratch, const std::vector<std::string>& args) {
    const auto outPath = scratch.path() / "stdout";
    const auto errPath = scratch.path() / "stderr";
    std::wstring cmd = quoted(programPath());
    for (const auto& a : args)
        cmd += L" " + quoted(wide(a));
    const HANDLE out = createOutput(outPath), err = createOutput(errPath);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = out;
    si.hStdError = err;
    PROCESS_INFORMATION pi{};
    DWORD status = 0;
    const bool started =
        CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    if (started) {
        WaitForSingleObject(pi.hProcess, INFINITE);
        GetExitCodeProcess(pi.hProcess, &status);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    CloseHandle(out);
    CloseHandle(err);
    if (!started)
        return {-1, "", "CreateProcessW failed: " + std::to_string(GetLastError())};
    return {static_cast<int>(status), readFile(outPath), readFile(errPath)};
}

// Standard error as it reaches a file: the ANSI code page, and CR LF for each line feed.
std::string errText(const std::string& utf8) {
    const std::wstring w = wide(utf8);
    std::string ansi(w.size() * 2, '\0');
    ansi.resize(static_cast<std::size_t>(
        WideCharToMultiByte(CP_ACP, 0, w.data(), static_cast<int>(w.size()), ansi.data(),
                            static_cast<int>(ansi.size()), nullptr, nullptr)));
    std::string out;
    for (const char c : ansi)
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

#else

using vantor::test::shellQuoted;

Result run(const TempDir& scratch, const std::vector<std::string>& args) {
    const auto out = scratch.path() / "stdout";
    const auto err = scratch.path() / "stderr";
    std::string cmd = std::string("LC_ALL=C.UTF-8 ") + VANTOR_LISTE;
    for (const auto& a : args)
        cmd += " " + shellQuoted(a);
    cmd += " >" + shellQuoted(out.string()) + " 2>" + shellQuoted(err.string());
    int raw = std::system(cmd.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(out), readFile(err)};
}

std::string errText(const std::string& utf8) {
    return utf8;
}

TEST(Lister, PrintsTheClipboardTextAndTheSummary) {
    TempDir tree, scratch;
    tree.file("films/b.mkv", 12'000'000);
    tree.file("films/sub/A.MKV", 11'000'000);
    tree.file("films/petit.mkv", 10);
    tree.file("films/x.avi", 12'000'000);
    const std::string dir = (tree.path() / "films").string();

    Result r = run(scratch, {"--masques", "*.mkv", dir + "/"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string parent = tree.str().substr(1) + "/";
    EXPECT_EQ(r.out, "1\t=\"/\"\t=\"" + parent + "\"\t=\"films\"\t=\"b\"\t=\".mkv\"\t=\"12 Mo\"\t" +
                         "=LIEN.HYPERTEXTE(B1&C1&D1&\"/\"&E1&F1)\r\n" + "2\t=\"/\"\t=\"" + parent +
                         "films/\"\t=\"sub\"\t=\"A\"\t=\".MKV\"\t=\"11 Mo\"\t" +
                         "=LIEN.HYPERTEXTE(B2&C2&D2&\"/\"&E2&F2)\r\n");
    EXPECT_EQ(r.err,
              "   2 lignes écrites sur la sortie standard\n\n\n"
              "   1 fichier exclu car inférieur en taille à 10 Mo     \n\n"
              "     ce qui représente 0 Mo exclus\n");
}

#endif

#ifndef _WIN32
// Plain cells for scripts, and the function of another spreadsheet: the path separator stays
// the system's.
TEST(Lister, PlainCellsAndTheSpreadsheetOfTheFormula) {
    TempDir tree, scratch;
    tree.file("films/007.mkv", 12'000'000);
    const std::string dir = (tree.path() / "films").string();
    const std::string parent = tree.str().substr(1) + "/";
    Result r = run(scratch, {"--cellules-simples", "--tableur", "anglais", dir});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "1\t/\t" + parent + "\tfilms\t007\t.mkv\t12 Mo\t" +
                         "=HYPERLINK(B1&C1&D1&\"/\"&E1&F1)\r\n");
    r = run(scratch, {"--tableur=excel", dir});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "1\t=\"/\"\t=\"" + parent +
                         "\"\t=\"films\"\t=\"007\"\t=\".mkv\"\t=\"12 Mo\"\t" +
                         "=LIEN_HYPERTEXTE(B1&C1&D1&\"/\"&E1&F1)\r\n");
}

// A directory argument is the folder the system finds: ".." after a symbolic link is the parent
// of its target, as for ls and find, and that folder is walked and shown.
TEST(Lister, APathMeansWhatTheSystemMeans) {
    TempDir tree, scratch;
    tree.file("real/r.mkv", 20'000'000);
    tree.file("real/sub/s.mkv", 20'000'000);
    tree.file("lx/x.mkv", 20'000'000);
    std::filesystem::create_directory_symlink("../real/sub", tree.path() / "lx" / "l");
    const std::string real = tree.str() + "/real";

    const Result direct = run(scratch, {real});
    ASSERT_EQ(direct.status, 0) << direct.err;
    Result r = run(scratch, {tree.str() + "/lx/l/.."});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, direct.out);
    EXPECT_EQ(r.err, direct.err);
    EXPECT_EQ(r.out.find("=\"x\""), std::string::npos) << r.out;

    const Result sub = run(scratch, {real + "/sub"});
    ASSERT_EQ(sub.status, 0) << sub.err;
    EXPECT_NE(sub.out.find("\t=\"s\"\t=\".mkv\""), std::string::npos) << sub.out;
    r = run(scratch, {tree.str() + "/lx/l/../sub"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, sub.out);
    EXPECT_EQ(r.err, sub.err);

    // The same folder given twice, by two spellings, is one folder.
    r = run(scratch, {real, tree.str() + "/lx/l/../"});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string shown = std::filesystem::canonical(real).string();
    EXPECT_NE(r.err.find("le répertoire " + shown + "  a déjà été traité  \n"), std::string::npos)
        << r.err;
}

// --utf8 is for Windows' ANSI code page: here the list is UTF-8 either way.
TEST(Lister, Utf8OptionChangesNothingHere) {
    TempDir tree, scratch;
    tree.file("\xCE\xA9mega/\xC3\xA9t\xC3\xA9.mkv", 12'000'000);
    const Result plain = run(scratch, {tree.str()});
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_NE(plain.out.find("=\"\xCE\xA9mega\"\t=\"\xC3\xA9t\xC3\xA9\""), std::string::npos)
        << plain.out;
    const Result utf8 = run(scratch, {"--utf8", tree.str()});
    EXPECT_EQ(utf8.status, 0);
    EXPECT_EQ(utf8.out, plain.out);
    EXPECT_EQ(utf8.err, plain.err);
}

#endif

TEST(Lister, RunsAccumulateAndARepeatedDirectoryIsRefused) {
    TempDir tree, scratch;
    tree.file("a/un.mkv", 20'000'000);
    tree.file("b/deux.mkv", 20'000'000);
    const std::string a = vantor::test::utf8(tree.path() / "a");
    const std::string b = vantor::test::utf8(tree.path() / "b");

    Result r = run(scratch, {"--masques", "*.mkv", "--max-lignes", "5", a, b, a});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\t=\"un\"\t=\".mkv\""), std::string::npos);
    EXPECT_NE(r.out.find("\t=\"deux\"\t=\".mkv\""), std::string::npos);
    EXPECT_NE(r.out.find("\r\n2\t"), std::string::npos);
    EXPECT_NE(r.err.find(errText("le répertoire " + a + "  a déjà été traité  \n")),
              std::string::npos)
        << r.err;
}

TEST(Lister, BadInputIsRefusedWithStatus2) {
    TempDir tree, scratch;
    Result r = run(scratch, {"--vite", tree.str()});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, errText("vantor-liste : option inconnue : --vite\n"
                             "Essayez « vantor-liste --help ».\n"));
    EXPECT_TRUE(r.out.empty());

    r = run(scratch, {tree.str() + "/absent"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(errText("n'existe pas")), std::string::npos) << r.err;
    tree.file("fichier.mkv");
    r = run(scratch, {tree.str(), vantor::test::utf8(tree.path() / "fichier.mkv")});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(errText("n'est pas un répertoire")), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());

    r = run(scratch, {"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("--max-lignes N"), std::string::npos);

    r = run(scratch, {"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.substr(0, r.out.find_first_of("\r\n")), "vantor-liste " VANTOR_VERSION);
    EXPECT_TRUE(r.err.empty());
}

// The summary tells what went to standard output; a run whose list is not the one printed says
// that its lines wait for the last directory.
TEST(Lister, TheSummaryCountsTheLinesWritten) {
    TempDir tree, scratch;
    tree.file("vide/rien.txt");
    tree.file("un/a.mkv");
    tree.file("deux/b.mkv");
    tree.file("deux/c.mkv");
    const auto dir = [&](const char* name) { return vantor::test::utf8(tree.path() / name); };
    struct Case {
        std::vector<std::string> dirs;
        std::string err;
    } cases[] = {
        {{dir("vide")}, "   0 ligne écrite sur la sortie standard\n\n\n"},
        {{dir("un")}, "   1 ligne écrite sur la sortie standard\n\n\n"},
        {{dir("deux")}, "   2 lignes écrites sur la sortie standard\n\n\n"},
        {{dir("un"), dir("deux")},
         "   1 ligne dans la liste, qui sera écrite après le dernier répertoire\n\n\n"
         "   3 lignes écrites sur la sortie standard\n\n\n"},
        {{dir("deux"), dir("un")},
         "   2 lignes dans la liste, qui sera écrite après le dernier répertoire\n\n\n"
         "   3 lignes écrites sur la sortie standard\n\n\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--masques", "*.mkv", "--sans-taille-min"};
        args.insert(args.end(), c.dirs.begin(), c.dirs.end());
        const Result r = run(scratch, args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, errText(c.err));
    }
}

// The window stops at the first accepted entry; a script learns it before any walk.
TEST(Lister, BadSizeLimitIsRefusedBeforeAnyWalk) {
    TempDir tree, scratch;
    tree.file("un.mkv", 20'000'000);
    Result r = run(scratch, {"--taille-min", "abc", tree.str()});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, errText("vantor-liste : valeur incorrecte pour --taille-min : « abc » (un "
                             "nombre entier)\nEssayez « vantor-liste --help ».\n"));
    EXPECT_TRUE(r.out.empty());
}

#ifdef _WIN32

using vantor::test::makeDir;
using vantor::test::makeFile;
using vantor::test::OwnFolder;

// One entry per level, so that the sorted order does not hang on the directory's own order.
class ListerOnWindows : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!root.made())
            GTEST_SKIP() << "C:\\Vantor-liste already exists: a user's folder is never touched";
        if (GetACP() != 1252)
            GTEST_SKIP() << "the expected bytes are Windows-1252's; this system's ANSI code "
                            "page is "
                         << GetACP();
        makeFile(L"C:\\Vantor-liste\\film.avi", 12'288'000);
        makeDir(L"C:\\Vantor-liste\\Vidéos");
        makeFile(L"C:\\Vantor-liste\\Vidéos\\Été.mkv", 12'288'000);
        makeDir(L"C:\\Vantor-liste\\Vidéos\\Films");
        makeFile(L"C:\\Vantor-liste\\Vidéos\\Films\\movie.mkv", 907'000'000);
        makeFile(L"C:\\Vantor-liste\\Vidéos\\Films\\petit.mkv", 10);
    }
    OwnFolder root{L"C:\\Vantor-liste"};
};

// Byte for byte what the window puts on the clipboard as plain text: the ANSI code page, CR LF,
// French Excel's formula; the summary in the ANSI code page too.
TEST_F(ListerOnWindows, ClipboardBytesFromATreeOnC) {
    const std::string out =
        "1\t=\"C\"\t=\":\\\"\t=\"Vantor-liste\"\t=\"film\"\t=\".avi\"\t=\"12 Mo\"\t"
        "=LIEN_HYPERTEXTE(B1&C1&D1&\"\\\"&E1&F1)\r\n"
        "2\t=\"C\"\t=\":\\Vantor-liste\\\"\t=\"Vid\xE9os\"\t=\"\xC9t\xE9\"\t=\".mkv\"\t=\"12 Mo\"\t"
        "=LIEN_HYPERTEXTE(B2&C2&D2&\"\\\"&E2&F2)\r\n"
        "3\t=\"C\"\t=\":\\Vantor-liste\\Vid\xE9os\\\"\t=\"Films\"\t=\"movie\"\t=\".mkv\"\t"
        "=\"886 Mo\"\t=LIEN_HYPERTEXTE(B3&C3&D3&\"\\\"&E3&F3)\r\n";
    const std::string err =
        "   3 lignes \xE9"
        "crites sur la sortie standard\r\n\r\n\r\n"
        "   1 fichier exclu car inf\xE9rieur en taille \xE0 10 Mo     \r\n\r\n"
        "     ce qui repr\xE9sente 0 Mo exclus\r\n";
    // The directory as a user may type it: each spelling is the same directory.
    for (const char* dir : {"C:\\Vantor-liste", "C:\\Vantor-liste\\", "C:/Vantor-liste/",
                            "C:\\Vantor-liste\\Vidéos\\..", "C:\\Vantor-liste\\."}) {
        TempDir scratch;
        const Result r = run(scratch, {dir});
        EXPECT_EQ(r.status, 0) << dir;
        EXPECT_EQ(r.out, out) << dir;
        EXPECT_EQ(r.err, err) << dir;
    }
}

// The command line is read in full, so that a folder outside the ANSI code page is found; in
// the output such a letter becomes "?", never a look-alike (Omega for Ωmega) that may name
// another file.
TEST_F(ListerOnWindows, NamesOutsideTheAnsiCodePage) {
    makeDir(L"C:\\Vantor-liste\\Ωmega");
    makeFile(L"C:\\Vantor-liste\\Ωmega\\ā.mkv", 12'288'000);
    TempDir scratch;
    const Result r = run(scratch, {"C:\\Vantor-liste\\Ωmega"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "1\t=\"C\"\t=\":\\Vantor-liste\\\"\t=\"?mega\"\t=\"?\"\t=\".mkv\"\t=\"12 Mo\"\t"
              "=LIEN_HYPERTEXTE(B1&C1&D1&\"\\\"&E1&F1)\r\n");
}

// With --utf8 the same names arrive whole, as the window's clipboard has them in Unicode; the
// summary on standard error keeps the ANSI code page.
TEST_F(ListerOnWindows, Utf8OutputKeepsEveryName) {
    makeDir(L"C:\\Vantor-liste\\Ωmega");
    makeFile(L"C:\\Vantor-liste\\Ωmega\\ā.mkv", 12'288'000);
    TempDir scratch;
    const Result r = run(scratch, {"--utf8", "C:\\Vantor-liste\\Ωmega"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "1\t=\"C\"\t=\":\\Vantor-liste\\\"\t=\"\xCE\xA9mega\"\t=\"\xC4\x81\"\t=\".mkv\"\t"
              "=\"12 Mo\"\t=LIEN_HYPERTEXTE(B1&C1&D1&\"\\\"&E1&F1)\r\n");
    EXPECT_EQ(r.err.find("\xC3"), std::string::npos)
        << "standard error stays in the ANSI code page";
    EXPECT_NE(r.err.find("\xE9"
                         "crite"),
              std::string::npos)
        << r.err;  // the summary, in CP1252
}

#endif

}  // namespace
