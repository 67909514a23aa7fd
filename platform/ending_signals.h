#pragma once

namespace vantor::platform {

// For the program's entry only, since it changes the whole process. The signals that ask a
// program to end (SIGTERM, SIGINT, SIGHUP: a desktop logging out, a terminal closed, `kill`)
// are caught: the first one is written, as its number in one byte, to a pipe whose reading end
// this returns, so that the event loop ends the program in its own way; a second one ends the
// process at once, as the signal would have. -1 where the system has no such signals or the
// pipe cannot be made; the signals then keep their default action.
int catchEndingSignals();

}  // namespace vantor::platform
