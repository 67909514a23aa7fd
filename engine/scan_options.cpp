#include "engine/scan_options.h"

#include <cstdint>

#include "engine/util.h"
#include "engine/whole_number.h"

namespace vantor {

EntryKind entryKindOf(int itemIndex) {
    switch (itemIndex) {
        case 0:
            return EntryKind::Files;
        case 2:
            return EntryKind::Directories;
        default:
            return EntryKind::FilesAndDirectories;
    }
}

Subdirs subdirsOf(int itemIndex) {
    return itemIndex > 0 ? Subdirs::All : Subdirs::None;
}

namespace {

// A field matches nothing when it is empty, and neither does the marker of an empty list: drop
// both so that no name or extension can ever meet them.
std::vector<std::string> listFields(const std::string& text) {
    std::vector<std::string> fields;
    if (text.empty())
        return fields;
    for (std::string& f : util::champs_liste(text, ','))
        if (!f.empty())
            fields.push_back(std::move(f));
    return fields;
}

}  // namespace

ScanOptions::ScanOptions() {
    setAcceptedNames(kBuiltInAcceptedNames);
    setExcludedExtensions(kBuiltInExcludedExtensions);
    setLimitText(kBuiltInLimitText);
}

void ScanOptions::setAcceptedNames(std::string text) {
    accepted_ = listFields(text);
    acceptedText_ = std::move(text);
}

void ScanOptions::setExcludedExtensions(std::string text) {
    excluded_ = listFields(text);
    for (std::string& e : excluded_) {
        util::upperAscii(e);
        e.insert(e.begin(), '.');
    }
    excludedText_ = std::move(text);
}

void ScanOptions::setLimitText(std::string text) {
    const auto mo = entier_32(text, HexRange::Signed);
    limitKo_ = mo ? std::optional<std::int64_t>(std::int64_t{*mo} * 1000) : std::nullopt;
    limitText_ = std::move(text);
}

}  // namespace vantor
