// The QR code symbol ("qr"): text, error-correction level, module and finder styles, quiet zone
// and a central clearance. Its geometry is a square centred in the canvas.
#pragma once

#include "engine/generators/code/code_symbol.h"
#include "engine/generators/code/qr_matrix.h"

#include <optional>

namespace vd {

enum class QrModuleShape : uint8_t { square, rounded, dot, diamond, barVertical, barHorizontal, fluid };
enum class QrFinderFrame : uint8_t { square, rounded, circle, leaf };
enum class QrFinderBall : uint8_t { square, rounded, circle, diamond };
enum class QrClearance : uint8_t { none, square, rounded, circle };

class QrCodeSymbol final : public CodeSymbol {
  public:
    static const ParamsSchemaPtr& schema();
    QrCodeSymbol() : QrCodeSymbol(schema()->defaults()) {}
    // Values of another schema are replaced by the defaults.
    explicit QrCodeSymbol(ParamValues values);

    const ParamValues& values() const override { return _values; }
    CodeGeometry geometryFor(QSizeF size) const override;
    CodeSpanAxis spanAxis() const override { return CodeSpanAxis::square; }
    int spanModules() const override;

    std::string data() const;
    QrEcc ecc() const;
    QrModuleShape moduleShape() const;
    QrFinderFrame finderFrame() const;
    QrFinderBall finderBall() const;
    QrClearance clearanceShape() const;
    double clearanceSize() const;
    double effectiveModuleScale() const;  // 0.2 … 1
    int effectiveQuietZone() const;       // 0 … 16
    std::optional<QrMatrix> matrix() const;

  private:
    ParamValues _values;
};

}  // namespace vd
