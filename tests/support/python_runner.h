// Runs the system Python as an independent judge of our output.
#pragma once

#include <QStringList>

#include <string>

namespace vd::test {

// Runs `script` with /usr/bin/python3 and `arguments` (sys.argv[1:]), feeding `input` on
// stdin; returns stdout. Fails the current test and returns "" when Python does not start,
// runs past a minute (it is killed) or exits with an error.
std::string runPython(const std::string& script, const std::string& input = {}, const QStringList& arguments = {});

}  // namespace vd::test
