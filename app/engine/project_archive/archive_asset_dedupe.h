// Writes byte-identical layer payloads once: a later payload with the same bytes becomes an alias
// of the first, and the layer JSON is rewritten to name the kept entry.
#pragma once

#include "framework/values/json.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vd {

class ArchiveAssetDedupe {
  public:
    // True when the bytes are new (write the entry); false when an admitted entry holds them.
    // Admitted bytes are compared by reference later, so they must outlive this object.
    bool admit(const std::string& name, const std::string& bytes);
    // Makes `name` an alias of the entry `earlier` holds (itself or the one it is an alias of),
    // for bytes known to be the same without comparing them (one buffer shared by layers).
    void admitSameAs(const std::string& name, const std::string& earlier);
    bool hasAliases() const { return !_aliases.empty(); }
    const std::map<std::string, std::string>& aliases() const { return _aliases; }
    // Every string value that names a dropped entry now names the kept one; keys stay.
    Json rewrite(const Json& value) const;

  private:
    // Compared only within one byte length.
    std::map<std::size_t, std::vector<std::pair<std::string, const std::string*>>> _byLength;
    std::map<std::string, std::string> _aliases;
};

}  // namespace vd
