// Labels under the neighbour apps, keyed by the picture's path. The entries keep the order they
// were added in; equality and hash ignore that order.
#pragma once

#include "framework/values/json.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vd {

class ShowcaseDecoyNames {
  public:
    using Entry = std::pair<std::string, std::string>;

    ShowcaseDecoyNames() = default;
    // Later entries of one path replace the label of the earlier one.
    ShowcaseDecoyNames(std::initializer_list<Entry> entries);

    const std::vector<Entry>& entries() const { return _entries; }
    bool empty() const { return _entries.empty(); }
    size_t size() const { return _entries.size(); }
    std::optional<std::string> labelOf(const std::string& path) const;
    void set(std::string path, std::string label);

    bool operator==(const ShowcaseDecoyNames& other) const;
    size_t hash() const;

    // An object from path to label.
    Json toJson() const;

  private:
    std::vector<Entry> _entries{};
};

// The names to keep for `icons`: each label trimmed of white space, empty labels and paths not
// among `icons` skipped, labels cut to their first 24 code points.
ShowcaseDecoyNames showcaseDecoyNamesFor(const std::vector<std::string>& icons, const ShowcaseDecoyNames& names);

}  // namespace vd
