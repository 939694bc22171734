/*
 * Maps a recipe token to a QR code or barcode symbol, either a shared default or a new one holding
 * given values.
 */
#include "engine/generators/code/code_symbol_catalog.h"

#include "engine/generators/code/barcode_symbol.h"
#include "engine/generators/code/qr_code_symbol.h"

namespace vd {

std::shared_ptr<const CodeSymbol> CodeSymbolCatalog::defaultsFor(const std::string& token) {
    // Both defaults are built on the first call, whatever its token, and later calls return the
    // same const instances.
    static const std::shared_ptr<const CodeSymbol> qr = std::make_shared<QrCodeSymbol>();
    static const std::shared_ptr<const CodeSymbol> barcode = std::make_shared<BarcodeSymbol>();
    if (token == "qr") return qr;
    if (token == "barcode") return barcode;
    return nullptr;
}

std::shared_ptr<const CodeSymbol> CodeSymbolCatalog::symbolFor(const std::string& token, ParamValues values) {
    if (token == "qr") return std::make_shared<QrCodeSymbol>(std::move(values));
    if (token == "barcode") return std::make_shared<BarcodeSymbol>(std::move(values));
    return nullptr;
}

}  // namespace vd
