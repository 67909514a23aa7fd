#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scan_options.h"

namespace vantor::cli {

// What the command line asks for: the engine's own settings, filled straight from the options,
// with the window's start-up values as defaults.
struct Request {
    ScanOptions scan;
    EngineConfig config;
    std::string masks = "*.*";  // FileEdit
    std::vector<std::string> directories;
    bool utf8 = false;  // standard output in UTF-8 rather than the ANSI code page
    bool help = false;
    bool version = false;
};

// One row of the option table. A row without `value` is a flag; `set` gets "" for a flag and
// the value otherwise, and returns false for a value it refuses.
struct Option {
    const char* name;             // "--masques"
    const char* alias = nullptr;  // "-h"
    const char* value = nullptr;  // what the help shows for the value: "TEXTE"
    std::string help = {};        // one or more lines
    std::string expected = {};    // what a refused value should have been
    std::function<bool(Request&, const std::string& value)> set = {};
};

// Every option of the lister, in the order --help shows them.
const std::vector<Option>& optionTable();

struct ParseResult {
    std::optional<Request> request;
    std::string error;  // in French, when request is empty
};

ParseResult parse(const std::vector<std::string>& args);

// The text of --help.
std::string usage();

// The text of --version.
std::string versionText();

}  // namespace vantor::cli
