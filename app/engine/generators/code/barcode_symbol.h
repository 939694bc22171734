// The linear barcode symbol ("barcode"): text, symbology, an optional text band under the bars,
// the inked share of each bar and the quiet zone. Its geometry fills the whole canvas.
#pragma once

#include "engine/generators/code/barcode_encoder.h"
#include "engine/generators/code/code_symbol.h"

#include <optional>

namespace vd {

class BarcodeSymbol final : public CodeSymbol {
  public:
    static const ParamsSchemaPtr& schema();
    BarcodeSymbol() : BarcodeSymbol(schema()->defaults()) {}
    // Values of another schema are replaced by the defaults.
    explicit BarcodeSymbol(ParamValues values);

    const ParamValues& values() const override { return _values; }
    CodeGeometry geometryFor(QSizeF size) const override;
    CodeSpanAxis spanAxis() const override { return CodeSpanAxis::horizontal; }
    int spanModules() const override;

    std::string data() const;
    BarcodeSymbology symbology() const;
    bool showText() const;
    double effectiveTextHeight() const;     // 0 … 0.5; 0 without the text band
    double effectiveBarWidthScale() const;  // 0.2 … 1
    int effectiveQuietZone() const;         // 0 … 40

    BarcodeEncodeResult encode() const { return encodeBarcode(data(), symbology()); }
    std::optional<std::string> encodedData() const;
    // The narrowest elements across the code without its quiet zones.
    std::optional<int> moduleCount() const;

  private:
    ParamValues _values;
};

}  // namespace vd
