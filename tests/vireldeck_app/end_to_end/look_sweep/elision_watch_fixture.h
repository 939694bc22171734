// The texts the program cuts with an ellipsis to fit: this test's executable stands in for the
// toolkit's two elidedText functions (every call from the application's library binds to the
// executable's definition first), hands each call on to the toolkit and notes those that cut.
#pragma once

#include <QString>

#include <vector>

namespace vd::test {

struct Elision {
    QString full;
    QString shown;
};

// The cuts made on the UI thread since the last call, and forgets them.
std::vector<Elision> takeElisions();

}  // namespace vd::test
