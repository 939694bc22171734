// A pixel generator: one parameter set, a size and a seed in, a premultiplied RGBA byte buffer
// out. Generators keep no state, so any number of jobs may run at once on workers.
#pragma once

#include "layers/generator/params_schema.h"

#include <QByteArray>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

// The parameter set of a pixel generator: a value of the generator's schema, whose token names
// the generator.
using GeneratorParams = ParamValues;

struct GenContext {
    int width = 1;
    int height = 1;
    int64_t seed = 0;  // 0 is a seed like any other; each generator gives it its own meaning
    GeneratorParams params;
};

class Generator {
  public:
    virtual ~Generator() = default;
    virtual const ParamsSchemaPtr& schema() const = 0;
    // width x height x 4 bytes, red, green, blue and alpha premultiplied, rows top to bottom;
    // an empty buffer for a side of 0 or less.
    virtual QByteArray generate(const GenContext& context) const = 0;
};

// A zero-filled (fully transparent) buffer; std::bad_alloc when the memory is not there.
QByteArray newPixelBuffer(int width, int height);
// As newPixelBuffer, not cleared: for generators that write every byte of every pixel.
QByteArray newUnclearedPixelBuffer(int width, int height);
// `size` bytes, not yet set, advised onto huge pages where the system offers them: a fresh raster
// otherwise takes a page fault per 4 KiB on its first touch, which costs more than drawing it.
QByteArray allocatePixelBytes(qsizetype size);

// Typed reading of a parameter set by field name.
class ParamReader {
  public:
    explicit ParamReader(const GeneratorParams& params) : _params(params) {}

    double number(std::string_view name) const;
    int64_t integer(std::string_view name) const;
    bool flag(std::string_view name) const;
    uint32_t color(std::string_view name) const;
    std::vector<uint32_t> colors(std::string_view name) const;
    std::vector<double> numbers(std::string_view name) const;
    // The stored enumeration index; std::out_of_range when it lies outside the enumeration,
    // which fails the bake before any pixel is drawn.
    size_t enumIndex(std::string_view name) const;

  private:
    const Json& at(std::string_view name) const;
    size_t indexOf(std::string_view name) const;
    const GeneratorParams& _params;
};

// Schema fields with their defaults.
namespace param_fields {
ParamField integer(std::string name, int64_t value);
ParamField number(std::string name, double value);
ParamField flag(std::string name, bool value);
ParamField color(std::string name, uint32_t value);
ParamField colors(std::string name, std::initializer_list<uint32_t> values);
ParamField numbers(std::string name, std::initializer_list<double> values);
ParamField enumIndex(std::string name, std::vector<std::string> values, int64_t index = 0);
}  // namespace param_fields

}  // namespace vd
