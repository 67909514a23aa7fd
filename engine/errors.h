#pragma once

#include <stdexcept>
#include <string>

namespace vantor {

// An error the user must see, carrying the program's own French message. Commands let it
// propagate; the window catches it at the edge of the command and shows its error box.
class UserError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Edit1's text is not a whole number: "'abc' n'est pas une valeur entière correcte".
class ConversionError : public UserError {
  public:
    using UserError::UserError;
};

// The settings file could not be written: "Impossible d'écrire dans <path>".
class SettingsWriteError : public UserError {
  public:
    using UserError::UserError;
};

}  // namespace vantor
