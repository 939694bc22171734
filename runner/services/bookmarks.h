// com.tessaryn/bookmarks: lasting references to files the user chose. A bookmark is the
// Base64 text of a small record of the file's path and identity (device and inode); it
// resolves by looking the path up again, and is stale when another file now sits there.
// Access needs no grant here, so opening and closing access only counts references.
#pragma once

#include "framework/channels/encodable_value.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace vd {

class BinaryMessenger;

class Bookmarks {
  public:
    static void registerChannel(BinaryMessenger& messenger);

    // The bookmark text; absent (logged) when the file cannot be looked up.
    static std::optional<std::string> create(const std::string& path);
    // {path} or, for a stale bookmark, {path, data: the renewed bookmark}; null when it does
    // not resolve.
    static EncodableValue resolve(const std::string* data);
    static bool startAccess(const std::string* data);
    static void stopAccess(const std::string* data);

    // The reference count of a bookmark text's open access, 0 when it is not open.
    static int64_t openCount(const std::string& data);

  private:
    struct Record {
        std::string path;
        uint64_t device = 0;
        uint64_t inode = 0;
    };
    struct Resolved {
        std::string path;
        bool stale = false;
    };

    static std::optional<Record> decode(const std::string& data);
    static std::optional<Resolved> resolveRecord(const Record& record);

    static std::mutex _lock;
    static std::map<std::string, int64_t> _open;
};

}  // namespace vd
