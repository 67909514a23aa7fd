// The walk and the processing run in the Windows style, on real trees of the C: drive.
#ifdef _WIN32
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "support/fake_window.h"
#include "support/temp_dir.h"
#include "support/windows_tree.h"

namespace vantor {
namespace {

using test::wide;
using test::windowsConfig;

class WindowsWalkTest : public ::testing::Test {
  protected:
    WindowsWalkTest() : engine(w, windowsConfig()) {
        w.logEvents = false;
        w.opts.sizeLimitOn = false;
        w.opts.kind = EntryKind::Files;
    }
    // The scan-list lines without their prefix, sorted.
    std::vector<std::string> columns() const {
        std::vector<std::string> out;
        for (const auto& l : w.scan)
            out.push_back(l.substr(l.find('|') + 1));
        std::sort(out.begin(), out.end());
        return out;
    }

    test::FakeWindow w;
    Engine engine;
};

// The movie of the worked example in C:\Videos\Films, listed seventh after six files of
// C:\Videos: one processing run puts exactly this on the clipboard.
TEST_F(WindowsWalkTest, ProcessingRunGivesTheWorkedExampleByteForByte) {
    test::OwnFolder videos(L"C:\\Videos");
    if (!videos.made())
        GTEST_SKIP() << "C:\\Videos already exists: a user's folder is never touched";
    test::makeDir(L"C:\\Videos\\Films");
    test::makeFile(L"C:\\Videos\\Films\\movie.mkv", 907'000'000);
    for (int i = 1; i <= 6; ++i)
        test::makeFile(L"C:\\Videos\\clip" + std::to_wstring(i) + L".mkv", 2'048'000);
    test::makeFile(L"C:\\Videos\\Films\\notes.txt", 10);

    w.label1 = "C:\\Videos";
    w.shownDir = w.label1;
    w.fileEdit = "*.mkv";
    test::run(engine, w);

    std::string expected;
    for (int n = 1; n <= 6; ++n) {
        const std::string N = std::to_string(n);
        expected += N +
                    "\t=\"C\"\t=\":\\\"\t=\"Videos\"\t=\"clip?\"\t=\".mkv\"\t=\"2 Mo\"\t"
                    "=LIEN_HYPERTEXTE(B" +
                    N + "&C" + N + "&D" + N + "&\"\\\"&E" + N + "&F" + N + ")\r\n";
    }
    expected +=
        "7\t=\"C\"\t=\":\\Videos\\\"\t=\"Films\"\t=\"movie\"\t=\".mkv\"\t=\"886 Mo\"\t"
        "=LIEN_HYPERTEXTE(B7&C7&D7&\"\\\"&E7&F7)\r\n";
    // The six clips are listed in the directory's own order; their digit is not the point.
    std::string got = w.clipboard;
    for (std::size_t at = 0; (at = got.find("\t=\"clip", at)) != std::string::npos; at += 7)
        got[at + 7] = '?';
    EXPECT_EQ(got, expected);
    EXPECT_EQ(w.sheet.back().substr(w.sheet.back().rfind('\t') + 1),
              "=LIEN_HYPERTEXTE(B7&C7&D7&\"\\\"&E7&F7)");
    EXPECT_EQ(w.processed, std::vector<std::string>{"C:\\Videos"});
    EXPECT_EQ(w.messages.back(), "   Les 7 résultats sont copiés dans le presse-papier\n\n");
}

// A drive's root: path ":" and an empty last directory, which still rebuild C:\film.avi; and a
// directory two levels down with an accented parent.
TEST_F(WindowsWalkTest, DriveRootAndAccentedDirectory) {
    test::OwnFolder series(L"C:\\Séries");
    if (!series.made())
        GTEST_SKIP() << "C:\\Séries already exists: a user's folder is never touched";
    test::makeDir(L"C:\\Séries\\Saison 1");
    const std::wstring film = L"C:\\film-vantor-test.avi";
    if (GetFileAttributesW(film.c_str()) != INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "C:\\film-vantor-test.avi already exists";
    test::makeFile(film, 5000);

    w.opts.subdirs = Subdirs::None;
    engine._stocke_dans_memo("C:\\", ".AVI", 1);
    test::removeTree(film);
    const auto cols = columns();
    EXPECT_NE(std::find(cols.begin(), cols.end(), "C\t:\t\tfilm-vantor-test\t.avi\t5 Ko"),
              cols.end());

    w.scan.clear();
    engine.state().onResetCommand();
    w.opts.kind = EntryKind::Directories;
    engine._stocke_dans_memo("C:\\Séries", ".*", 2);
    ASSERT_EQ(w.scan.size(), 1u);
    EXPECT_EQ(w.scan[0].substr(0, w.scan[0].find('\t')), "2-001_rep");
    EXPECT_EQ(columns()[0], "C\t:\\\tSéries\tSaison 1\t\t0 Ko");
}

// Sizes past 4 GiB come whole from the search, not reduced to their low 32 bits.
TEST_F(WindowsWalkTest, FullSizesPastFourGibibytes) {
    test::TempDir tmp;
    const std::wstring root = wide(tmp.str());
    struct {
        const wchar_t* name;
        std::uint64_t bytes;
        const char* text;
    } cases[] = {
        {L"a.mkv", 3'000'000'000ull, "2,9 Go"},  // negative if read as signed 32 bits
        {L"b.mkv", 4'294'967'295ull, "4,2 Go"},
        {L"c.mkv", 4'294'967'296ull, "4,2 Go"},  // 0 in the low half
        {L"d.mkv", 5'000'000'000ull, "4,9 Go"},
    };
    for (const auto& c : cases)
        test::makeFile(root + L"\\" + c.name, c.bytes);
    engine._stocke_dans_memo(tmp.str(), ".MKV", 1);
    const auto cols = columns();
    ASSERT_EQ(cols.size(), 4u);
    const std::string dir = tmp.str();
    const std::string path = dir.substr(1, dir.rfind('\\'));
    const std::string last = dir.substr(dir.rfind('\\') + 1);
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string name(1, static_cast<char>('a' + i));
        EXPECT_EQ(cols[i], "C\t" + path + "\t" + last + "\t" + name + "\t.mkv\t" + cases[i].text);
    }
    engine.affiche_total();
    EXPECT_EQ(w.label28, "4 fichiers  16,2 Go");
}

// A tree deeper than MAX_PATH is walked to its bottom, its columns holding the whole long path.
TEST_F(WindowsWalkTest, LongPathsAreWalkedToTheBottom) {
    test::TempDir tmp;
    const std::string segment = "Dossier au nom assez long pour dépasser";
    std::string dir = tmp.str();
    for (int i = 0; i < 12; ++i) {
        dir += "\\" + segment;
        test::makeDir(wide(dir));
    }
    ASSERT_GT(wide(dir).size(), 400u);
    test::makeFile(wide(dir + "\\fin.mkv"), 2'000'000);
    engine._stocke_dans_memo(tmp.str(), ".MKV", 1);
    test::removeTree(wide(tmp.str() + "\\" + segment));
    ASSERT_EQ(w.scan.size(), 1u);
    const std::string& line = w.scan[0];
    EXPECT_EQ(line.substr(0, line.find('\t')), "13-001");
    const std::string parent = dir.substr(0, dir.rfind('\\') + 1);
    EXPECT_EQ(line.substr(line.find('|') + 1),
              "C\t" + parent.substr(1) + "\t" + segment + "\tfin\t.mkv\t2 Mo");
}

// A junction back to the walked folder is listed as the directory it is, never entered.
TEST_F(WindowsWalkTest, ReparsePointsAreNeverDescended) {
    test::TempDir tmp;
    const std::wstring root = wide(tmp.str());
    test::makeDir(root + L"\\a");
    test::makeFile(root + L"\\a\\f.mkv", 3000);
    if (!test::makeDirectoryLink(root + L"\\a\\loop", root))
        GTEST_SKIP() << test::kNoReparsePoints;
    w.opts.kind = EntryKind::FilesAndDirectories;
    engine._stocke_dans_memo(tmp.str(), ".*", 1);
    RemoveDirectoryW(test::longForm(root + L"\\a\\loop").c_str());
    // Level, then the last directory and the name.
    std::vector<std::string> seen;
    for (const auto& l : w.scan) {
        std::vector<std::string> cols(1);
        for (char c : l.substr(l.find('|') + 1))
            if (c == '\t')
                cols.emplace_back();
            else
                cols.back().push_back(c);
        seen.push_back(l.substr(0, 1) + " " + cols[2] + "\\" + cols[3] + cols[4]);
    }
    std::sort(seen.begin(), seen.end());
    const std::string top = tmp.str().substr(tmp.str().rfind('\\') + 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"1 " + top + "\\a", "2 a\\f.mkv", "2 a\\loop"}));
}

}  // namespace
}  // namespace vantor
#endif
