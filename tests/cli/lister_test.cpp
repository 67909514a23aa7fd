// Runs the real vantor-liste on temporary trees, through a POSIX shell.
#ifndef _WIN32
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "support/temp_dir.h"

namespace {

using vantor::test::readFile;
using vantor::test::TempDir;

struct Result {
    int status;
    std::string out, err;
};

Result run(const TempDir& scratch, const std::string& args) {
    const auto out = scratch.path() / "stdout";
    const auto err = scratch.path() / "stderr";
    std::string cmd = std::string("LC_ALL=C.UTF-8 ") + VANTOR_LISTE + " " + args + " >" +
                      out.string() + " 2>" + err.string();
    int raw = std::system(cmd.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(out), readFile(err)};
}

TEST(Lister, PrintsTheClipboardTextAndTheSummary) {
    TempDir tree, scratch;
    tree.file("films/b.mkv", 12'000'000);
    tree.file("films/sub/A.MKV", 11'000'000);
    tree.file("films/petit.mkv", 10);
    tree.file("films/x.avi", 12'000'000);
    const std::string dir = (tree.path() / "films").string();

    Result r = run(scratch, "--masques '*.mkv' '" + dir + "/'");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string parent = tree.str().substr(1) + "/";
    EXPECT_EQ(r.out, "1\t/\t" + parent + "\tfilms\tb\t.mkv\t12 Mo\t" +
                         "=LIEN.HYPERTEXTE(B1&C1&D1&\"/\"&E1&F1)\r\n" + "2\t/\t" + parent +
                         "films/\tsub\tA\t.MKV\t11 Mo\t" +
                         "=LIEN.HYPERTEXTE(B2&C2&D2&\"/\"&E2&F2)\r\n");
    EXPECT_EQ(r.err,
              "   Les 2 résultats sont copiés dans le presse-papier\n\n\n"
              "   1 fichier exclu car inférieur en taille à 10 Mo     \n\n"
              "     ce qui représente 0 Mo exclus\n");
}

TEST(Lister, RunsAccumulateAndARepeatedDirectoryIsRefused) {
    TempDir tree, scratch;
    tree.file("a/un.mkv", 20'000'000);
    tree.file("b/deux.mkv", 20'000'000);
    const std::string a = (tree.path() / "a").string(), b = (tree.path() / "b").string();

    Result r = run(scratch, "--masques '*.mkv' --max-lignes 5 " + a + " " + b + " " + a);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\tun\t.mkv"), std::string::npos);
    EXPECT_NE(r.out.find("\tdeux\t.mkv"), std::string::npos);
    EXPECT_NE(r.out.find("\r\n2\t"), std::string::npos);
    EXPECT_NE(r.err.find("le répertoire " + a + "  a déjà été traité  \n"), std::string::npos);
}

TEST(Lister, BadInputIsRefusedWithStatus2) {
    TempDir tree, scratch;
    Result r = run(scratch, "--vite " + tree.str());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "vantor-liste : option inconnue : --vite\nEssayez « vantor-liste --help ».\n");
    EXPECT_TRUE(r.out.empty());

    r = run(scratch, tree.str() + "/absent");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("n'est pas un répertoire"), std::string::npos);

    r = run(scratch, "--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("--max-lignes N"), std::string::npos);
}

TEST(Lister, ConversionErrorFailsWithItsMessage) {
    TempDir tree, scratch;
    tree.file("un.mkv", 20'000'000);
    Result r = run(scratch, "--taille-min abc " + tree.str());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "vantor-liste : 'abc' n'est pas une valeur entière correcte.\n");
    EXPECT_TRUE(r.out.empty());
}

}  // namespace
#endif
