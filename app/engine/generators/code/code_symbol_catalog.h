// The two code symbols by recipe token: "qr" and "barcode", with their default values.
#pragma once

#include "layers/generator/params_schema.h"

#include <memory>
#include <string>

namespace vd {

class CodeSymbol;

class CodeSymbolCatalog {
  public:
    // The default symbol of the token, or null for any other token.
    static std::shared_ptr<const CodeSymbol> defaultsFor(const std::string& token);
    // The symbol of the token holding `values`; null for an unknown token.
    static std::shared_ptr<const CodeSymbol> symbolFor(const std::string& token, ParamValues values);
};

}  // namespace vd
