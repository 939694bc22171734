#include "layers/mask/mask_plane_scaler.h"

#include <algorithm>
#include <stdexcept>

namespace vd {
namespace {

// Where box `index` of `count` starts along a side of `length` stored pixels.
int boxStart(int index, int count, int length) {
    return static_cast<int>(std::int64_t{index} * length / count);
}

}  // namespace

MaskPlaneScaler::MaskPlaneScaler(QSize stored, QSize size) : _stored(stored), _size(size) {
    if (size.width() < 1 || size.height() < 1 || size.width() > stored.width() || size.height() > stored.height())
        throw std::invalid_argument("MaskPlaneScaler: the size must lie within the stored plane");
    _columnStarts.resize(size_t(size.width()) + 1);
    for (int x = 0; x <= size.width(); ++x) _columnStarts[size_t(x)] = boxStart(x, size.width(), stored.width());
    _sums.assign(size_t(size.width()), 0);
    _plane =
        MaskPlane{QByteArray(qsizetype(size.width()) * size.height(), Qt::Uninitialized), size.width(), size.height()};
}

void MaskPlaneScaler::addRow(const std::uint8_t* row) {
    if (_row >= _stored.height()) throw std::logic_error("MaskPlaneScaler: more rows than the plane holds");
    for (int x = 0; x < _size.width(); ++x) {
        std::uint64_t sum = 0;
        for (int from = _columnStarts[size_t(x)], to = _columnStarts[size_t(x) + 1]; from < to; ++from)
            sum += row[from];
        _sums[size_t(x)] += sum;
    }
    ++_row;
    if (_row == boxStart(_resultRow + 1, _size.height(), _stored.height())) emitRow();
}

void MaskPlaneScaler::emitRow() {
    auto* out = reinterpret_cast<std::uint8_t*>(_plane.alpha.data()) + qsizetype(_resultRow) * _size.width();
    const std::uint64_t rows = std::uint64_t(_row - _boxTop);
    for (int x = 0; x < _size.width(); ++x) {
        const std::uint64_t count = rows * std::uint64_t(_columnStarts[size_t(x) + 1] - _columnStarts[size_t(x)]);
        out[x] = std::uint8_t((_sums[size_t(x)] + count / 2) / count);
    }
    std::fill(_sums.begin(), _sums.end(), 0);
    _boxTop = _row;
    ++_resultRow;
}

MaskPlane MaskPlaneScaler::take() {
    if (_resultRow != _size.height()) throw std::logic_error("MaskPlaneScaler: rows are missing");
    return std::move(_plane);
}

MaskPlane MaskPlaneScaler::scaled(const QByteArray& plane, QSize stored, QSize size) {
    if (plane.size() != qsizetype(stored.width()) * stored.height())
        throw std::invalid_argument("MaskPlaneScaler: the plane does not fill its size");
    MaskPlaneScaler scaler(stored, size);
    const auto* rows = reinterpret_cast<const std::uint8_t*>(plane.constData());
    for (int y = 0; y < stored.height(); ++y) scaler.addRow(rows + qsizetype(y) * stored.width());
    return scaler.take();
}

}  // namespace vd
