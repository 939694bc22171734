/*
 * Checks the limits an archive must keep before and while it is read: entry names, size caps by
 * folder, consistency of the directory, entry count, total budget and the bytes of a single entry.
 * A refusal is an exception, which a helper turns into its text so that most tests can compare the
 * exact message; rewording one breaks them. Numeric limits are tried at the last allowed value and
 * one past it. The read tests feed bytes through a callback that counts what was taken.
 */
#include "engine/project_archive/tessaryn_archive_policy.h"

#include "engine/project_archive/archive_format_error.h"

#include <gtest/gtest.h>

#include <zlib.h>

namespace vd {
namespace {

// Has static storage, so the lambdas below can use it with an empty capture list.
const TessarynArchivePolicy& policy = TessarynArchivePolicy::standard();

// An empty string means the action was accepted. Exceptions of other types pass through and fail
// the test.
std::string refusalOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const TessarynFormatException& error) {
        return error.what();
    }
    return "";
}

TEST(TessarynArchivePolicy, NamesAreJudgedBySegmentNotBySubstring) {
    // "a/../b" has a segment that is exactly "..", so it is refused, while "..a/b" and "a/b.."
    // only contain the dots and pass below. Likewise "C:/a" is refused but "C:a" is allowed.
    for (const char* unsafe : {"", "/a", "C:/a", "c:/a", "a\\b", "a/../b", "./a", "a/.", "..", "a/./b"}) {
        EXPECT_EQ(refusalOf([&] { policy.validateEntry(false, unsafe, 0); }),
                  std::string("Invalid .tessaryn file: unsafe archive entry \"") + unsafe + "\"")
            << unsafe;
    }
    // The length is given because a plain C string would end at the NUL and test only "a".
    const std::string withNul("a\0b", 3);
    EXPECT_NE(refusalOf([&] { policy.validateEntry(false, withNul, 0); }), "");
    for (const char* safe : {"a/b", "C:a", "dir/", "a//b", "..a/b", "a/b..", ".hidden"})
        EXPECT_EQ(refusalOf([&] { policy.validateEntry(false, safe, 0); }), "") << safe;
    // The name itself is acceptable; the link flag alone causes the refusal.
    EXPECT_EQ(refusalOf([] { policy.validateEntry(true, "assets/a.png", 0); }),
              "Invalid .tessaryn file: symbolic link entry \"assets/a.png\"");
}

TEST(TessarynArchivePolicy, EachFolderHasItsCapAndTheCapItselfIsAllowed) {
    // The last row shows that manifest.json is matched as a whole name: with .bak appended, the
    // entry gets the same 512 MiB cap as an asset.
    const std::vector<std::pair<std::string, std::int64_t>> caps = {
        {"manifest.json", 67108864},       {"preview.png", 67108864},          {"page_previews/p1.png", 67108864},
        {"user_luts/user_a.png", 4194304}, {"color_profiles/x.icc", 16777216}, {"fonts/abc.ttf", 33554432},
        {"metadata/exif.bin", 1048576},    {"assets/a.png", 536870912},        {"manifest.json.bak", 536870912},
    };
    for (const auto& row : caps) {
        const std::string& name = row.first;
        const std::int64_t cap = row.second;
        EXPECT_EQ(policy.maxBytesFor(name), cap) << name;
        EXPECT_EQ(refusalOf([&] { policy.validateEntry(false, name, cap); }), "") << name;
        EXPECT_EQ(refusalOf([&] { policy.validateEntry(false, name, cap + 1); }),
                  "Invalid .tessaryn file: archive entry is too large \"" + name + "\" (" + std::to_string(cap + 1) +
                      " bytes, max " + std::to_string(cap) + ")");
    }
    // A negative size is below every cap, so it needs a refusal of its own.
    EXPECT_NE(refusalOf([] { policy.validateEntry(false, "a", -1); }), "");
}

TEST(TessarynArchivePolicy, DirectoryChecksRunInOrder) {
    ZipCentralDirectory directory;
    directory.hasEndRecord = true;
    directory.declaredEntries = 3;
    directory.headers = {{"a", 0, 0, 1}, {"b", 0, 0, 1}};
    EXPECT_EQ(refusalOf([&] { policy.validateDirectory(directory); }),
              "Invalid .tessaryn file: incomplete ZIP central directory");
    // Three headers now match the declared count, so the check gets past completeness and finds
    // the second "a".
    directory.headers.push_back({"a", 0, 0, 1});
    EXPECT_EQ(refusalOf([&] { policy.validateDirectory(directory); }),
              "Invalid .tessaryn file: duplicate archive entry \"a\"");
    // The duplicate is still there, so this message shows that the disk check comes before the
    // duplicate check.
    directory.directoryDisk = 1;
    EXPECT_EQ(refusalOf([&] { policy.validateDirectory(directory); }),
              "Invalid .tessaryn file: multi-disk ZIP archives are unsupported");
    // A link is recognised only by Unix made-by plus the link file type.
    directory = {true, 0, 0, 2, {{"x", 0x031E, 0120777u << 16, 4}, {"y", 0x001E, 0120777u << 16, 4}}};
    // Both headers carry the link mode and differ in the high byte of made-by, 3 for x and 0 for
    // y, so only x counts as a link.
    EXPECT_EQ(refusalOf([&] { policy.validateDirectory(directory); }),
              "Invalid .tessaryn file: symbolic link entry \"x\"");
    directory.headers.erase(directory.headers.begin());
    // The count has to follow the erased header, or the directory would be refused as incomplete.
    directory.declaredEntries = 1;
    EXPECT_EQ(refusalOf([&] { policy.validateDirectory(directory); }), "");
    EXPECT_EQ(refusalOf([] { policy.validateDirectory({}); }), "");
}

TEST(TessarynArchivePolicy, EntryCountAndReadBudgetStopExactlyPastTheirLimits) {
    EXPECT_EQ(refusalOf([] { policy.validateEntryCount(32768); }), "");
    EXPECT_EQ(refusalOf([] { policy.validateEntryCount(32769); }),
              "Invalid .tessaryn file: too many archive entries (32769, max 32768)");

    ArchiveReadBudget budget(policy.maxTotalBytes);
    // Leaves exactly 10 bytes, so 10 is admitted and 11 is not.
    budget.spent(2147483648 - 10);
    EXPECT_EQ(refusalOf([&] { budget.admit(10); }), "");
    const std::string overBudget =
        "Invalid .tessaryn file: materialized data exceeds the RAM budget (2147483648 bytes)";
    EXPECT_EQ(refusalOf([&] { budget.admit(11); }), overBudget);
    EXPECT_EQ(refusalOf([&] { budget.admit(-1); }), overBudget);
    // Adding this to the bytes already spent would overflow a signed 64-bit sum, so the refusal
    // must not depend on such an addition.
    EXPECT_EQ(refusalOf([&] { budget.admit(INT64_MAX); }), overBudget);
}

// Feeds `data` in small pieces, as inflating does.
TessarynArchivePolicy::ReadChunk chunksOf(const std::string& data, std::size_t* delivered = nullptr) {
    // The position is shared, so copies of the returned callback go on from the same place instead
    // of starting over.
    auto at = std::make_shared<std::size_t>(0);
    return [data, at, delivered](char* into, std::size_t room) {
        // Ten bytes arrive as 7, 3 and then 0, which marks the end. The remaining length keeps the
        // copy inside data.
        const std::size_t count = std::min({room, data.size() - *at, std::size_t{7}});
        if (delivered) *delivered += count;
        std::copy_n(data.data() + *at, count, into);
        *at += count;
        return count;
    };
}

TEST(TessarynArchivePolicy, ReadBytesChecksSizeCrcAndNeverAsksPastTheCap) {
    const std::string data = "0123456789";
    const auto crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(data.data()), 10));
    EXPECT_EQ(policy.readBytes("assets/a", 10, crc, chunksOf(data)), data);
    EXPECT_EQ(policy.readBytes("assets/a", 10, std::nullopt, chunksOf(data)), data);
    EXPECT_EQ(refusalOf([&] { policy.readBytes("assets/a", 10, crc ^ 1, chunksOf(data)); }),
              "Invalid .tessaryn file: archive entry CRC mismatch \"assets/a\"");
    // The reader goes on past the declared 9 bytes, which is how it can report the actual 10.
    EXPECT_EQ(refusalOf([&] { policy.readBytes("assets/a", 9, std::nullopt, chunksOf(data)); }),
              "Invalid .tessaryn file: archive entry size mismatch \"assets/a\" (declared 9, actual 10)");

    // A stream far longer than declared under metadata/ is cut one byte past its 1 MiB cap.
    std::size_t delivered = 0;
    const std::string endless(2 * 1048576, 'x');
    EXPECT_EQ(refusalOf([&] { policy.readBytes("metadata/exif.bin", 5, std::nullopt, chunksOf(endless, &delivered)); }),
              "Invalid .tessaryn file: archive entry expanded beyond its limit \"metadata/exif.bin\" (max 1048576 "
              "bytes)");
    // The total is not a multiple of 7, so it can be met only if the reader offers less than a
    // full piece of room as it nears the cap.
    EXPECT_EQ(delivered, 1048576u + 1u);
}

}  // namespace
}  // namespace vd
