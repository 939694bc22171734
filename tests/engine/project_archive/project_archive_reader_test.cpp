/*
 * Checks what the archive reader refuses, what it lets through and how much it reads. A Python
 * script writes all the sample zips into one temporary folder before the first test, and the tests
 * then open them by name. Refusals are compared by their full message, so changing a text in the
 * reader means changing it here. Later tests cover asset lookup, the read budget, entries that
 * inflate past their declared size, and reading from a file instead of from memory.
 */
#include "engine/project_archive/project_archive_reader.h"

#include "framework/io/outside_file.h"
#include "engine/project_archive/archive_format_error.h"
#include "support/python_runner.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace vd {
namespace {

namespace fs = std::filesystem;

// Hostile and odd archives, each made by Python's zipfile (and zip -y for a real link).
constexpr const char* kMakeArchives = R"PY(
import os, subprocess, sys, zipfile
out = sys.argv[1]
def make(name, entries, manifest=b'{"version": 4}'):
    with zipfile.ZipFile(os.path.join(out, name), "w", zipfile.ZIP_DEFLATED) as z:
        if manifest is not None:
            z.writestr("manifest.json", manifest)
        for entry in entries:
            if isinstance(entry, zipfile.ZipInfo):
                z.writestr(entry, b"target")
            else:
                z.writestr(entry[0], entry[1])
make("version7.zip", [], b'{"version": 7}')
make("noversion.zip", [], b'{"name": "x"}')
make("version6.zip", [("assets/a.png", b"A" * 100), ("masks/m", b"m"), ("other.bin", b"o")], b'{"version": 6}')
make("nomanifest.zip", [("assets/a.png", b"a")], None)
make("unsafe.zip", [("a/../b", b"x")])
make("accepted.zip", [("C:a", b"1"), ("a//b", b"2"), ("..a/b", b"3")])
make("bigLut.zip", [("user_luts/user_x.png", b"\0" * (4 * 1024 * 1024 + 1))])
make("lutAtCap.zip", [("user_luts/user_x.png", b"\0" * (4 * 1024 * 1024))])
make("notObject.zip", [], b'[1]')
deep = b"[" * 100000 + b"]" * 100000
make("deepFirst.zip", [], b'{"a": ' + deep + b', "version": 4}')
make("deepLayer.zip", [], b'{"version": 4, "layers": [{"a": ' + deep + b', "type": "image"}]}')
make("nested512.zip", [], b'{"version": 4, "a": ' + b"[" * 511 + b"]" * 511 + b'}')
# A directory well before the end: a comment fills the tail, and a large stored entry sits before it.
with zipfile.ZipFile(os.path.join(out, "farDirectory.zip"), "w", zipfile.ZIP_STORED) as z:
    z.writestr("manifest.json", b'{"version": 4}')
    z.writestr("assets/big.bin", os.urandom(1 << 20))
    z.comment = b"c" * 65535
with zipfile.ZipFile(os.path.join(out, "many.zip"), "w", zipfile.ZIP_STORED) as z:
    z.writestr("manifest.json", b"{}")
    for i in range(32768):
        z.writestr("e%d" % i, b"")
with zipfile.ZipFile(os.path.join(out, "crc.zip"), "w", zipfile.ZIP_STORED) as z:
    z.writestr("manifest.json", b'{"version": 4}')
    z.writestr("assets/a.bin", b"payload-bytes-payload-bytes")
data = bytearray(open(os.path.join(out, "crc.zip"), "rb").read())
at = data.find(b"payload-bytes-payload-bytes")
data[at] ^= 0xFF
open(os.path.join(out, "crc.zip"), "wb").write(data)
src = os.path.join(out, "linkdir")
os.mkdir(src)
open(os.path.join(src, "manifest.json"), "w").write('{"version": 4}')
os.symlink("/etc/passwd", os.path.join(src, "link"))
subprocess.run(["zip", "-q", "-y", os.path.join(out, "symlink.zip"), "manifest.json", "link"], cwd=src, check=True)
open(os.path.join(out, "text.zip"), "w").write("just some text, not a zip\n")
import warnings
warnings.simplefilter("ignore")
make("duplicate.zip", [("assets/a.png", b"1"), ("assets/a.png", b"2")])
def patched(source, name, offset, value):
    data = bytearray(open(os.path.join(out, source), "rb").read())
    end = data.rfind(b"PK\x05\x06")
    data[end + offset:end + offset + 2] = value.to_bytes(2, "little")
    open(os.path.join(out, name), "wb").write(data)
make("two.zip", [("assets/a.png", b"1")])
patched("two.zip", "incomplete.zip", 10, 3)
patched("two.zip", "multidisk.zip", 4, 1)
# Eleven bytes deflated under headers that declare ten.
import struct
make("long.zip", [("assets/a", b"01234567890")])
data = bytearray(open(os.path.join(out, "long.zip"), "rb").read())
struct.pack_into("<I", data, data.find(b"PK\x03\x04", 10) + 22, 10)
struct.pack_into("<I", data, data.rfind(b"PK\x01\x02") + 24, 10)
open(os.path.join(out, "long.zip"), "wb").write(data)
# A mebibyte of zeros deflated under headers that declare ten bytes.
make("liar.zip", [("assets/a", b"\0" * (1 << 20))])
data = bytearray(open(os.path.join(out, "liar.zip"), "rb").read())
struct.pack_into("<I", data, data.find(b"PK\x03\x04", 10) + 22, 10)
struct.pack_into("<I", data, data.rfind(b"PK\x01\x02") + 24, 10)
open(os.path.join(out, "liar.zip"), "wb").write(data)
print("done")
)PY";

// Shares one folder of archives among all tests of the suite, since making them takes a Python run
// and tens of thousands of entries. Tests must treat the files as read-only, or they would affect
// one another.
class ProjectArchiveReaderTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder = new QTemporaryDir();
        // The script prints done as its last step, so an exception anywhere in it, or a failing
        // zip command, shows up here.
        ASSERT_EQ(test::runPython(kMakeArchives, {}, {folder->path()}), "done\n");
    }
    // Deleting the QTemporaryDir also removes the folder and every archive in it.
    static void TearDownTestSuite() { delete folder; }

    // A name that does not exist gives an empty string, not an error, so a mistyped name looks
    // like an empty archive, which openProjectArchive refuses as damaged.
    static std::string bytesOf(const std::string& name) {
        std::ifstream in(fs::path(folder->path().toStdString()) / name, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }
    // Answers the reader's message, or an empty string if the archive is accepted. Opening is not
    // enough: a wrong CRC or a wrong declared size shows only once the payload is inflated, so
    // every entry is read as well. Any other kind of exception passes through and fails the test.
    static std::string refusalOf(const std::string& name) {
        try {
            OpenedProjectArchive opened = openProjectArchive(bytesOf(name));
            for (const ArchiveEntryInfo& entry : opened.reader->entries()) opened.reader->materialize(entry.name);
        } catch (const TessarynFormatException& error) {
            return error.what();
        }
        return "";
    }

    static inline QTemporaryDir* folder = nullptr;
};

TEST_F(ProjectArchiveReaderTest, HostileArchivesAreRefusedWithTheirReason) {
    // The numbers follow from the script. many.zip holds 32768 entries besides its manifest, hence
    // 32769. bigLut.zip is one byte over 4 MiB. incomplete.zip has its end record changed to claim
    // three entries where two exist, and multidisk.zip has its disk number set to 1. In
    // deepFirst.zip the deep value comes before the version and in deepLayer.zip inside a layer,
    // so the depth limit must hold wherever the nesting stands.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"version7.zip", "Unsupported .tessaryn format version: 7 (max supported: 6)"},
        {"nomanifest.zip", "Invalid .tessaryn file: missing manifest.json"},
        {"text.zip", "Invalid .tessaryn file: missing manifest.json"},
        {"many.zip", "Invalid .tessaryn file: too many archive entries (32769, max 32768)"},
        {"unsafe.zip", "Invalid .tessaryn file: unsafe archive entry \"a/../b\""},
        {"symlink.zip", "Invalid .tessaryn file: symbolic link entry \"link\""},
        {"bigLut.zip",
         "Invalid .tessaryn file: archive entry is too large \"user_luts/user_x.png\" (4194305 bytes, max "
         "4194304)"},
        {"crc.zip", "Invalid .tessaryn file: archive entry CRC mismatch \"assets/a.bin\""},
        {"duplicate.zip", "Invalid .tessaryn file: duplicate archive entry \"assets/a.png\""},
        {"incomplete.zip", "Invalid .tessaryn file: incomplete ZIP central directory"},
        {"multidisk.zip", "Invalid .tessaryn file: multi-disk ZIP archives are unsupported"},
        {"long.zip", "Invalid .tessaryn file: archive entry size mismatch \"assets/a\" (declared 10, actual 11)"},
        {"deepFirst.zip", "Invalid .tessaryn file: manifest.json nests deeper than 512 levels"},
        {"deepLayer.zip", "Invalid .tessaryn file: manifest.json nests deeper than 512 levels"},
    };
    for (const auto& [name, message] : cases) EXPECT_EQ(refusalOf(name), message) << name;
    // The messages above are caught as TessarynFormatException; here the exact types count, as
    // they let a caller tell a damaged file from one made in a newer format.
    EXPECT_THROW(openProjectArchive(bytesOf("nomanifest.zip")), DamagedTessarynFileException);
    EXPECT_THROW(openProjectArchive(bytesOf("version7.zip")), NewerTessarynFormatException);
    // The manifest is valid JSON, but an array where an object is needed.
    EXPECT_THROW(openProjectArchive(bytesOf("notObject.zip")), TessarynFormatException);
    EXPECT_THROW(openProjectArchive(""), DamagedTessarynFileException);
}

TEST_F(ProjectArchiveReaderTest, OddButHarmlessArchivesOpen) {
    // Each of these sits just inside a rule. accepted.zip has odd names, but none with a segment
    // that is exactly two dots, unlike a/../b. lutAtCap.zip is exactly 4194304 bytes.
    // nested512.zip has one object around 511 arrays, which makes 512 levels. farDirectory.zip
    // ends in a 65535-byte comment, the longest a zip can hold, so its end record starts 65557
    // bytes before the end of the file.
    for (const char* name : {"accepted.zip", "lutAtCap.zip", "nested512.zip", "farDirectory.zip"})
        EXPECT_EQ(refusalOf(name), "") << name;
    // A manifest without a version counts as version 1.
    EXPECT_EQ(openProjectArchive(bytesOf("noversion.zip")).version, 1);
    EXPECT_EQ(openProjectArchive(bytesOf("version6.zip")).version, 6);
}

TEST_F(ProjectArchiveReaderTest, AssetsComeOnlyFromPayloadFoldersAndAreReadOnce) {
    OpenedProjectArchive opened = openProjectArchive(bytesOf("version6.zip"));
    ProjectArchiveReader& reader = *opened.reader;
    // Opening has already read the manifest, so later reads are measured from this point.
    const std::int64_t afterManifest = reader.bytesRead();
    const std::optional<QByteArray> first = reader.loadAsset("assets/a.png");
    EXPECT_EQ(first, QByteArray(100, 'A'));
    // Every layer naming the entry shares the one buffer.
    EXPECT_EQ(reader.loadAsset("assets/a.png")->constData(), first->constData());
    // Two loads of the picture add its 100 bytes only once.
    EXPECT_EQ(reader.bytesRead(), afterManifest + 100);
    EXPECT_EQ(reader.loadAsset("masks/m"), "m");
    // A missing entry under a payload folder is an ordinary answer, not an error; only a name
    // outside those folders throws.
    EXPECT_EQ(reader.loadAsset("assets/absent.png"), std::nullopt);
    // other.bin and manifest.json do exist in this archive, so they are refused for where they
    // stand and not because they are absent.
    for (const char* name : {"other.bin", "../assets/a.png", "manifest.json"}) {
        try {
            reader.loadAsset(name);
            ADD_FAILURE() << name;
        } catch (const TessarynFormatException& error) {
            EXPECT_EQ(std::string(error.what()),
                      std::string("Invalid .tessaryn file: unsafe asset reference \"") + name + "\"");
        }
    }
}

TEST_F(ProjectArchiveReaderTest, TheReadBudgetCountsEveryEntryOfOneLoad) {
    TessarynArchivePolicy small = TessarynArchivePolicy::standard();
    // The manifest text {"version": 6} is 14 bytes long, so the limit is 115. The manifest, the
    // picture and the one-byte mask use it up exactly and must still pass; the single byte of
    // other.bin would make 116.
    small.maxTotalBytes = 14 + 100 + 1;  // the manifest, the picture and one byte
    ProjectArchiveReader reader(bytesOf("version6.zip"), small);
    reader.materialize("manifest.json");
    reader.materialize("assets/a.png");
    reader.materialize("masks/m");
    // materialize takes any entry name, unlike loadAsset, so it is the budget that refuses this
    // one and not its folder.
    EXPECT_THROW(reader.materialize("other.bin"), TessarynFormatException);
}

TEST_F(ProjectArchiveReaderTest, AnEntryThatInflatesPastItsDeclaredSizeHandsOnNoMoreThanItDeclared) {
    ProjectArchiveReader reader(bytesOf("liar.zip"));
    // Declared outside the try block so that the count is still there after the exception.
    std::int64_t handed = 0;
    try {
        // The constructor has accepted the archive, as its headers agree with each other; the
        // false size comes out only while the data inflates. Pieces are therefore handed on before
        // the entry is known to be bad, and a receiver must be ready to discard them.
        reader.stream("assets/a", [&](std::string_view piece) { handed += static_cast<std::int64_t>(piece.size()); });
        ADD_FAILURE() << "the lying entry was read";
    } catch (const TessarynFormatException& error) {
        // The actual size is the full mebibyte, so the reader goes on counting past the declared
        // end although it hands on nothing more.
        EXPECT_STREQ(error.what(),
                     "Invalid .tessaryn file: archive entry size mismatch \"assets/a\" (declared 10, actual 1048576)");
    }
    EXPECT_EQ(handed, 10);
}

TEST_F(ProjectArchiveReaderTest, AnArchiveReadFromItsFileAnswersAsFromItsBytes) {
    // Read from the file, only the tail and the entries asked for are read; the answers are the same.
    const auto outcome = [](const std::function<std::unique_ptr<ProjectArchiveReader>()>& open) -> std::string {
        try {
            // The reader is made inside the try block, so a refusal by its constructor counts as
            // an outcome just like one while reading.
            std::unique_ptr<ProjectArchiveReader> reader = open();
            std::string all;
            for (const ArchiveEntryInfo& entry : reader->entries())
                all += entry.name + "=" + std::to_string(reader->materialize(entry.name)->size()) + ";";
            return all;
        } catch (const TessarynFormatException& error) {
            return error.what();
        }
    };
    // Good and refused archives are mixed on purpose: farDirectory.zip needs a search far back
    // from the end of the file, and the broken ones must give the same message whichever way they
    // are read.
    for (const char* name :
         {"version6.zip", "farDirectory.zip", "many.zip", "unsafe.zip", "symlink.zip", "crc.zip", "duplicate.zip",
          "incomplete.zip", "multidisk.zip", "long.zip", "text.zip", "bigLut.zip"}) {
        const fs::path path = fs::path(folder->path().toStdString()) / name;
        OutsideFileOpen opened = openOutsideFile(path, 1 << 30);
        // Stops here if the file could not be opened, because std::get below would throw on any
        // other alternative.
        ASSERT_TRUE(std::holds_alternative<OutsideFile>(opened)) << name;
        // This refers into opened, which must stay alive until both readers have been compared.
        const OutsideFile& file = std::get<OutsideFile>(opened);
        EXPECT_EQ(outcome([&] { return std::make_unique<ProjectArchiveReader>(file); }),
                  outcome([&] { return std::make_unique<ProjectArchiveReader>(bytesOf(name)); }))
            << name;
    }
}

}  // namespace
}  // namespace vd
