#include "engine/project_archive/project_archive_encoder.h"
#include "services/studio/ai_results_codec.h"
#include "services/studio/brand_record.h"
#include "services/studio/design_conversation.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace vd {
namespace {

const std::string kPngSignature("\x89PNG\r\n\x1a\n", 8);

AiResult result(std::string id, std::string sha, std::string bytes) {
    AiResult item;
    item.id = std::move(id);
    item.sha = std::move(sha);
    item.bytes = std::move(bytes);
    item.createdAt = 1700000000000;
    return item;
}

std::vector<std::string> names(const std::vector<ArchiveEntry>& entries) {
    std::vector<std::string> list;
    for (const ArchiveEntry& entry : entries) list.push_back(entry.name);
    return list;
}

TEST(AiResultsArchive, ExtensionFollowsTheSignature) {
    struct Case {
        std::string bytes;
        const char* extension;
    };
    const Case cases[] = {
        {kPngSignature, "png"},
        {kPngSignature.substr(0, 7), "bin"},  // the PNG test needs 8 bytes
        {std::string("\xFF\xD8\xFF", 3), "jpg"},
        {std::string("\xFF\xD8", 2), "bin"},
        {std::string("RIFF\x10\0\0\0WEBP", 12), "webp"},
        {std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), "webp"},
        {std::string("RIFF\x10\0\0\0WAVE", 12), "bin"},
        {std::string("RIFF\x10\0\0\0WEB", 11), "bin"},
        {"", "bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        EXPECT_EQ(result("a", "s", c.bytes).extension(), c.extension);
    }
}

TEST(AiResultsArchive, EmptyResultsWriteNothing) {
    EXPECT_FALSE(encodeAiResults(DocumentAiResults::empty()).has_value());
}

TEST(AiResultsArchive, IndexAndPicturesInListOrder) {
    AiResult first = result("r2", "bbb", kPngSignature + "new");
    first.source = AiResultSource::appIcon;
    first.prompt = "a fox";
    first.width = 1024;
    first.extra = Json::parse(R"({"setId":"set1","index":0})");
    AiResult second = result("r1", "aaa", kPngSignature.substr(0, 7));
    AiResult third = result("r0", "bbb", kPngSignature + "old");  // same hash and extension as the first
    const auto entries = encodeAiResults(DocumentAiResults{{first, second, third}});
    ASSERT_TRUE(entries.has_value());
    EXPECT_EQ(names(*entries),
              (std::vector<std::string>{"ai_results.json", "ai_results/bbb.png", "ai_results/aaa.bin"}));
    EXPECT_EQ((*entries)[1].bytes, kPngSignature + "old");
    EXPECT_EQ((*entries)[1].compression, ArchiveCompression::stored);
    const Json index = Json::parse((*entries)[0].bytes);
    EXPECT_EQ(index["version"], 1);
    EXPECT_EQ(index["items"][0].dump(),
              R"({"id":"r2","source":"appIcon","sha":"bbb","ext":"png","createdAt":1700000000000,)"
              R"("prompt":"a fox","model":null,"width":1024,"extra":{"setId":"set1","index":0}})");
    // No width or height when unset; prompt and model written as null.
    EXPECT_EQ(index["items"][1].dump(),
              R"({"id":"r1","source":"generate","sha":"aaa","ext":"bin","createdAt":1700000000000,)"
              R"("prompt":null,"model":null})");
}

TEST(AiResultsArchive, HashThatIsNoPlainNameGetsNoEntry) {
    const auto entries = encodeAiResults(DocumentAiResults{{result("x", "../evil", kPngSignature)}});
    ASSERT_TRUE(entries.has_value());
    EXPECT_EQ(names(*entries), std::vector<std::string>{"ai_results.json"});
}

TEST(DesignChatArchive, EmptyConversationsWriteNothing) {
    DesignConversation keyOnly;
    keyOnly.key = "k";
    EXPECT_FALSE(encodeDesignChat(DesignConversation::empty()).has_value());
    EXPECT_FALSE(encodeDesignChat(keyOnly).has_value());

    DesignConversation briefOnly;
    briefOnly.brief = Json::parse(R"({"goal":"poster"})");
    briefOnly.key = "k";
    EXPECT_EQ(encodeDesignChat(briefOnly), R"({"v":1,"messages":[],"brief":{"goal":"poster"},"key":"k"})");
}

TEST(DesignChatArchive, MessageKeysAndTimes) {
    using namespace std::chrono;
    DesignChatMessage plain;
    plain.id = "m1";
    plain.role = DesignChatRole::assistant;
    plain.at.instant = sys_days{2024y / 5 / 1} + 12h + 30min + 45s + 120ms;
    EXPECT_EQ(plain.toJson().dump(), R"({"id":"m1","role":"assistant","at":"2024-05-01T12:30:45.120Z"})");

    DesignChatMessage full = plain;
    full.text = "Here are three";
    full.at.instant += microseconds(456);
    full.status = DesignChatStatus::failed;
    full.pages = {Json(1)};
    full.choices = {{"c1", "Bold", true}, {"c2", "Quiet", false}};
    full.ans = Json("c1");
    EXPECT_EQ(full.toJson().dump(),
              R"({"id":"m1","role":"assistant","text":"Here are three","at":"2024-05-01T12:30:45.120456Z",)"
              R"("pages":[1],"status":"failed","choices":[{"id":"c1","label":"Bold","brandOption":true},)"
              R"({"id":"c2","label":"Quiet"}],"ans":"c1"})");

    // A local time has no designator.
    DesignChatMessage local = plain;
    local.at.utc = false;
    const std::string at = local.toJson()["at"];
    EXPECT_EQ(at.size(), 23u);
    EXPECT_NE(at.back(), 'Z');
}

BrandRecord sampleRecord() {
    BrandRecord record;
    record.id = "b1";
    record.revision = 2;
    record.name = "Acme";
    record.brief.industry = "tools";
    record.options = {{"o1", "anvil", 512, 512, 10}, {"o2", "rocket", 512, 512, 11}};
    record.colors = {{"g1", "Primary", {0x80FF8000u, 0xFF0A0B0Cu}}};
    return record;
}

TEST(BrandArchive, ColoursDropAlphaAndOptionsWithoutPictureGetNoEntry) {
    EXPECT_FALSE(encodeBrandArchive(BrandRecordState::empty()).has_value());

    BrandRecordState state;
    state.record = sampleRecord();
    state.optionPictures = {{"o2", kPngSignature + "o2"}, {"stray", kPngSignature}};
    const auto entries = encodeBrandArchive(state);
    ASSERT_TRUE(entries.has_value());
    EXPECT_EQ(names(*entries), (std::vector<std::string>{"brand.json", "brand/options/o2.png"}));
    const Json brand = Json::parse((*entries)[0].bytes);
    EXPECT_EQ(brand["colors"][0]["colors"], Json::parse(R"(["#FF8000","#0A0B0C"])"));
    std::vector<std::string> keys;
    for (auto it = brand.begin(); it != brand.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"schemaVersion", "id", "revision", "name", "brief", "options", "colors",
                                              "voice", "revisions"}));
    EXPECT_EQ(brand["brief"].dump(),
              R"({"description":"","industry":"tools","audience":"","personality":"","tagline":""})");
    EXPECT_TRUE(brand["voice"].is_null());
}

TEST(BrandArchive, FullRecordWritesEveryPart) {
    BrandRecord record = sampleRecord();
    record.selectedOptionId = "o1";
    BrandMarkRegion region{
        0xFF112233u, VectorPath{{PathAnchor{{0, 0}}, PathAnchor{{1, 0}}, PathAnchor{{0, 1}}}, true}, {VectorPath{}}};
    record.vectorMark = BrandVectorMark{64, 32, {region}, "o1", {1, 3, 1, 0.9, 0.1, 0.8, 0, 0.02}};
    BrandLogoSystem system;
    system.inputs = {"o1", "Acme", StyleFontRole{"Inter", 700}};
    system.monoMark = {region};
    system.monoViewBox = {64, 32};
    system.wordmarkRefused = Json("licence");
    system.lockups[BrandLockup::stacked] = {{100, 120}, {0, 0, 100, 80}, BrandRect{0, 90, 100, 30}, 8, 24, 10, 12};
    system.packageExported = true;
    record.logoSystem = system;
    record.heading = StyleFontRole{"Inter", std::nullopt, true, 0.5};
    record.voice = Json::parse(R"({"tone":"warm"})");
    record.revisions = {{1, 99, record.snapshotJson()}};

    const Json json = record.toJson();
    EXPECT_EQ(json["vectorMark"]["regions"][0]["holes"].size(), 1u);
    EXPECT_EQ(json["vectorMark"]["report"].dump(),
              R"({"regions":1,"anchors":3,"colours":1,"silhouette":0.9,"colourError":0.1,"legibility16":0.8,)"
              R"("fragments":0.0,"overshoot":0.02})");
    EXPECT_EQ(json["logoSystem"]["inputs"].dump(),
              R"({"optionId":"o1","name":"Acme","font":{"family":"Inter","weight":700}})");
    EXPECT_EQ(json["logoSystem"]["lockups"]["stacked"].dump(),
              R"({"viewBox":{"w":100.0,"h":120.0},"markRect":[0.0,0.0,100.0,80.0],"wordRect":[0.0,90.0,100.0,30.0],)"
              R"("clearSpace":8.0,"minScreenPx":24.0,"minPrintMm":10.0,"minPrintReversedMm":12.0})");
    EXPECT_FALSE(json["logoSystem"].contains("wordmark"));
    EXPECT_EQ(json["logoSystem"]["wordmarkRefused"], "licence");
    EXPECT_EQ(json["logoSystem"]["packageExported"], true);
    EXPECT_EQ(json["heading"].dump(), R"({"family":"Inter","uppercase":true,"letterSpacing":0.5})");
    EXPECT_EQ(json["revisions"][0]["snapshot"]["revision"], 2);
    EXPECT_FALSE(json["revisions"][0]["snapshot"].contains("revisions"));
}

// The entries go through the real archive encoder and are judged by unzip and Python's json.
TEST(StudioArchives, EntriesSurviveTheZipAsUnzipAndPythonSeeThem) {
    if (QProcess::execute("sh", {"-c", "command -v unzip && command -v python3"}) != 0) GTEST_SKIP();
    AiResult picture = result("r", "abc", kPngSignature + std::string(64, 'x'));
    BrandRecordState brand;
    brand.record = sampleRecord();
    std::vector<ArchiveEntry> entries = *encodeAiResults(DocumentAiResults{{picture}});
    const std::vector<ArchiveEntry> brandEntries = *encodeBrandArchive(brand);
    entries.insert(entries.end(), brandEntries.begin(), brandEntries.end());
    DesignConversation chat;
    chat.tier = Json("pro");
    entries.push_back({"ai_chat.json", *encodeDesignChat(chat), ArchiveCompression::byContent});

    QTemporaryDir dir;
    const std::string path = dir.filePath("p.tessaryn").toStdString();
    std::ofstream(path, std::ios::binary) << encodeProjectArchiveSync(entries);
    QProcess unzip;
    unzip.start("unzip", {"-Zv", QString::fromStdString(path)});
    ASSERT_TRUE(unzip.waitForFinished());
    const QString listing = QString::fromUtf8(unzip.readAllStandardOutput());
    const qsizetype at = listing.indexOf("ai_results/abc.png");
    ASSERT_GE(at, 0);
    EXPECT_TRUE(listing.mid(at).contains("compression method:                             none (stored)"));
    QProcess python;
    python.start("python3", {"-c",
                             "import json,sys,zipfile\n"
                             "z=zipfile.ZipFile(sys.argv[1])\n"
                             "a=json.loads(z.read('ai_results.json'))\n"
                             "b=json.loads(z.read('brand.json'))\n"
                             "c=json.loads(z.read('ai_chat.json'))\n"
                             "print(a['items'][0]['ext'], b['colors'][0]['colors'][0], c['tier'])",
                             QString::fromStdString(path)});
    ASSERT_TRUE(python.waitForFinished());
    EXPECT_EQ(python.readAllStandardOutput().trimmed().toStdString(), "png #FF8000 pro");
}

}  // namespace
}  // namespace vd
