#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/scan_options.h"

namespace vantor::cli {

// What the command line asks for, with the window's start-up values as defaults.
struct Options {
    std::string masques = "*.*";
    bool fichiersAcceptesOn = true;
    std::string fichiersAcceptes = kBuiltInAcceptedNames;
    bool extensionsExcluesOn = true;
    std::string extensionsExclues = kBuiltInExcludedExtensions;
    bool tailleMinOn = true;
    std::string tailleMin = kBuiltInLimitText;
    int type = 0;             // 0 files, 1 files and directories, 2 directories
    int sousRepertoires = 1;  // 0 none, 1 all
    std::int32_t maxLignes = 1050;
    bool help = false;
    std::vector<std::string> directories;
};

struct ParseResult {
    std::optional<Options> options;
    std::string error;  // in French, when options is empty
};

ParseResult parse(const std::vector<std::string>& args);

// The text of --help.
std::string usage();

}  // namespace vantor::cli
