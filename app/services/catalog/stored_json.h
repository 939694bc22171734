// A JSON value a catalog record keeps exactly as it was read (a fill, a stroke, an effect) for
// whatever applies the record: shared, immutable, compared by content.
#pragma once

#include "framework/values/json.h"

#include <memory>

namespace vd {

class StoredJson {
  public:
    explicit StoredJson(const Json& value);

    const Json& value() const { return *_value; }
    bool operator==(const StoredJson& other) const;

  private:
    std::shared_ptr<const Json> _value;
};

}  // namespace vd
