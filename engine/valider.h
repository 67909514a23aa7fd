#pragma once

#include <string>

namespace vantor {

// The mask list that "Valider" makes of what the user typed in FileEdit: every field of the
// ";"- or ","-separated text becomes a mask (mkv gives *.mkv, .avi gives *.avi, *.mp4 stays),
// empty fields are dropped and the masks are joined with ";", so that the file list and the
// run both see a list of masks. A result shorter than three characters becomes "*.*".
std::string valide_masques(const std::string& typed);

}  // namespace vantor
