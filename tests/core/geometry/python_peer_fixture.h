// Runs the system Python as an independent judge of our output.
#pragma once

#include <string>

namespace vd::test {

// Runs `script` with /usr/bin/python3, feeding `input` on stdin; returns stdout. Fails the
// current test (and returns "") when Python exits with an error.
std::string runPython(const std::string& script, const std::string& input);

}  // namespace vd::test
