/*
 * Allocates the pixel buffers that generators write into, reads their parameters by field name and
 * builds the schema fields those parameters follow. ParamReader finds a name's position in the
 * schema and uses it to index the values, so both must stay in the same order. The builders store
 * colours as 64-bit integers and enumerations as indices, which is the form the reader's getters
 * expect back.
 */
#include "engine/generators/generator/generator.h"

#include "engine/generators/generator/pixel_loops.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>

#include <sys/mman.h>

namespace vd {

QByteArray allocatePixelBytes(qsizetype size) {
    QByteArray bytes;
    bytes.resize(size);
    // Turns a failed allocation into an exception here, so that callers can write through the
    // pointer unchecked.
    if (bytes.size() != size || bytes.data() == nullptr) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    constexpr uintptr_t kHugePage = uintptr_t(2) << 20;
    // The start is rounded up and the end down to 2 MiB, so the advice never reaches memory
    // outside the buffer. A 6 MiB buffer starting at 3 MiB is advised from 4 to 8 MiB; one that
    // spans no whole huge page ends up with end <= begin and is left alone.
    const auto begin = (reinterpret_cast<uintptr_t>(bytes.data()) + kHugePage - 1) & ~(kHugePage - 1);
    const auto end = (reinterpret_cast<uintptr_t>(bytes.data()) + uintptr_t(size)) & ~(kHugePage - 1);
    // Only advice: where the system refuses, the buffer works the same, more slowly.
    if (end > begin) static_cast<void>(madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE));
#endif
    return bytes;
}

QByteArray newUnclearedPixelBuffer(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    // Widening the width first keeps the product out of int arithmetic, where 30000 x 30000 x 4
    // would overflow.
    return allocatePixelBytes(qsizetype(width) * height * 4);
}

QByteArray newPixelBuffer(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    QByteArray bytes = allocatePixelBytes(qsizetype(width) * height * 4);
    // The first touch of each page faults, which threads share better.
    char* data = bytes.data();
    const size_t row = size_t(width) * 4;
    // Rows passed over under a raised RowsStopWhen flag stay unset, so a stopped buffer must not
    // be used as a picture.
    gen::forEachRow(height, width, [&](int y) { std::memset(data + row * size_t(y), 0, row); });
    return bytes;
}

size_t ParamReader::indexOf(std::string_view name) const {
    const std::vector<ParamField>& fields = _params.schema().fields();
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name == name) return i;
    // An unknown name is a programming error, not bad input, hence logic_error.
    throw std::logic_error("No parameter \"" + std::string(name) + "\" in " + _params.schema().token());
}

const Json& ParamReader::at(std::string_view name) const {
    return _params.at(indexOf(name));
}

double ParamReader::number(std::string_view name) const {
    return at(name).get<double>();
}

int64_t ParamReader::integer(std::string_view name) const {
    return at(name).get<int64_t>();
}

bool ParamReader::flag(std::string_view name) const {
    return at(name).get<bool>();
}

// Conversion to unsigned wraps, so a colour stored as -1 reads as 0xFFFFFFFF.
uint32_t ParamReader::color(std::string_view name) const {
    // Only the low 32 bits of a stored colour are a colour.
    return static_cast<uint32_t>(static_cast<uint64_t>(at(name).get<int64_t>()));
}

std::vector<uint32_t> ParamReader::colors(std::string_view name) const {
    std::vector<uint32_t> out;
    for (const Json& entry : at(name)) out.push_back(static_cast<uint32_t>(static_cast<uint64_t>(entry.get<int64_t>())));
    return out;
}

std::vector<double> ParamReader::numbers(std::string_view name) const {
    std::vector<double> out;
    for (const Json& entry : at(name)) out.push_back(entry.get<double>());
    return out;
}

// Finds the position once and uses it for both the stored index and the field's list of names.
size_t ParamReader::enumIndex(std::string_view name) const {
    const size_t field = indexOf(name);
    const int64_t index = _params.at(field).get<int64_t>();
    const size_t count = _params.schema().fields()[field].values.size();
    // The sign is tested before the cast, which would turn a negative index into a huge one. With
    // three names, 0 to 2 pass and 3 throws.
    if (index < 0 || static_cast<uint64_t>(index) >= count)
        throw std::out_of_range(_params.schema().token() + ": " + std::string(name) + " index " +
                                std::to_string(index) + " lies outside 0.." + std::to_string(count - 1));
    return static_cast<size_t>(index);
}

namespace param_fields {

ParamField integer(std::string name, int64_t value) {
    return {std::move(name), ParamFieldKind::intField, Json(value)};
}

ParamField number(std::string name, double value) {
    return {std::move(name), ParamFieldKind::doubleField, Json(value)};
}

ParamField flag(std::string name, bool value) {
    return {std::move(name), ParamFieldKind::boolField, Json(value)};
}

ParamField color(std::string name, uint32_t value) {
    // Widening from unsigned keeps the number positive: 0xFF000000 is stored as 4278190080.
    return {std::move(name), ParamFieldKind::colorField, Json(int64_t(value))};
}

ParamField colors(std::string name, std::initializer_list<uint32_t> values) {
    Json list = Json::array();
    for (uint32_t v : values) list.push_back(int64_t(v));
    return {std::move(name), ParamFieldKind::colorListField, std::move(list)};
}

ParamField numbers(std::string name, std::initializer_list<double> values) {
    Json list = Json::array();
    for (double v : values) list.push_back(v);
    return {std::move(name), ParamFieldKind::doubleListField, std::move(list)};
}

// Unlike the other builders, this one also passes the allowed names, which ParamReader::enumIndex
// counts to check the range.
ParamField enumIndex(std::string name, std::vector<std::string> values, int64_t index) {
    return {std::move(name), ParamFieldKind::enumIndexField, Json(index), std::move(values)};
}

}  // namespace param_fields
}  // namespace vd
