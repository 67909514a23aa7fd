#pragma once

#include <string>
#include <vector>

namespace vantor {

// The masks that the walk compares with, one per ";"-separated field of a mask list as FileEdit
// holds it: *.mkv gives .MKV, *.* gives .*, an empty field the empty mask.
std::vector<std::string> masques_de(const std::string& maskList);

}  // namespace vantor
