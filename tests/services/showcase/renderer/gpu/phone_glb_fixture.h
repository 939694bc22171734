// A small phone made in memory as a glTF binary: a grey body and a node "Screen" with texture
// coordinates in front of it, enough to exercise the device load and the screen material.
#pragma once

#include <QByteArray>

namespace vd::test {

QByteArray phoneGlb();
// A pale wall behind the phone and a warm floor under it, the cyclorama node "Cyclorama".
QByteArray backdropGlb();

}  // namespace vd::test
