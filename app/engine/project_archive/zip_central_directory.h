// The central directory of a zip read straight from its bytes, so that an archive can be judged
// by its directory before any entry is inflated.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

struct ZipDirectoryHeader {
    std::string name;
    std::uint16_t versionMadeBy = 0;
    std::uint32_t externalAttributes = 0;
    std::uint64_t uncompressedSize = 0;

    // A Unix symbolic link: made on Unix with the link file type in the mode bits.
    bool isSymbolicLink() const { return (versionMadeBy >> 8) == 3 && ((externalAttributes >> 16) & 0xF000) == 0xA000; }
};

struct ZipCentralDirectory {
    bool hasEndRecord = false;
    std::uint32_t disk = 0;
    std::uint32_t directoryDisk = 0;
    std::uint64_t declaredEntries = 0;
    // Read in directory order; fewer than declared when the directory is cut short.
    std::vector<ZipDirectoryHeader> headers;
    // The offset of the first byte the directory needs: its headers or its zip64 end record.
    std::uint64_t directoryStart = 0;

    // Never throws: bytes without an end record give a directory without one, and a directory
    // that runs out of the bytes stops at the last whole header. The bytes may be the archive's
    // tail from offset `base` to its end, so a file need not be read whole to judge it.
    static ZipCentralDirectory read(std::string_view bytes, std::uint64_t base = 0);
};

}  // namespace vd
