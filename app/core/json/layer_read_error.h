// The sorts of failure in reading the layer model. The project loader skips a layer whose
// reading ends in an unsupported operation and fails the whole load on the others.
#pragma once

#include <stdexcept>
#include <string>

namespace vd {

// A present value of the wrong JSON type.
class LayerTypeError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

// A value of the right type that names nothing (an unknown gradient type, say).
class LayerArgumentError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

// A list shorter than its form needs, or an index outside its table.
class LayerIndexError : public std::out_of_range {
  public:
    using std::out_of_range::out_of_range;
};

// A record that is well typed but cannot be (an unsupported version, a missing reference).
class LayerStateError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A kind or recipe this reader does not know.
class LayerUnsupportedError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace vd
