// The process's user patterns: PNG bytes by the SHA-256 of those bytes. Opening a project puts
// the pictures of its "patterns/" entries here after checking each against its name; saving
// embeds those its layers name; the material texture cache decodes them. Entries stay while an
// open document may name them: the documents' owner asks to keep only those. UI thread only.
#pragma once

#include "engine/project_archive/project_side_stores.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vd {

class SharedUserPatternStore : public UserPatternStore {
  public:
    static const std::shared_ptr<SharedUserPatternStore>& instance();

    // Takes a digest or a whole "user:" reference; none for anything else or an unknown digest.
    std::optional<std::string> bytesFor(std::string_view shaOrRef) const override;
    // Ignores a name that is no 64-digit lower-case hex digest.
    void put(const std::string& sha, const std::string& bytes) override;
    // Keeps the bytes under their own digest and returns their reference.
    std::string add(const std::string& bytes);
    // Drops the bytes of every digest outside `named` (digests or references) and answers the
    // references dropped. Bytes put since a document last opened stay: a project being read puts
    // its patterns before its document opens.
    std::vector<std::string> keepOnly(const std::set<std::string>& named);
    // A document opened: the bytes put before now stay only while named.
    void documentOpened();

  private:
    void keep(const std::string& sha, const std::string& bytes);

    std::map<std::string, std::string, std::less<>> _bytes;
    std::set<std::string> _putSinceDocumentOpened;
};

std::string sha256HexOf(std::string_view bytes);

}  // namespace vd
