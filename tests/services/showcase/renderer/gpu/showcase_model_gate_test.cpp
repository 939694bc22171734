// A device model's way into gltfio, on an engine that draws nothing: bytes that would crash the
// loader, make it read gigabytes or open another file are refused with the reason before it sees
// them, and every shipped model loads.
#include "services/showcase/renderer/showcase_model.h"

#include "support/test_paths.h"

#include <filament/Engine.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <functional>

namespace vd {
namespace {

using nlohmann::json;

QByteArray shippedModel(const QString& name) {
    QFile file(test::buildPath(QStringLiteral(VD_SHOWCASE_MODELS_DIR "/") + name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

uint32_t wordAt(const QByteArray& bytes, qsizetype at) {
    uint32_t value = 0;
    std::memcpy(&value, bytes.constData() + at, 4);
    return value;
}

void appendWord(QByteArray& out, uint32_t value) {
    out.append(reinterpret_cast<const char*>(&value), 4);
}

// The shipped phone with its JSON changed by `edit`, its binary chunk as it was.
QByteArray editedPhone(const std::function<void(json&)>& edit) {
    const QByteArray phone = shippedModel(QStringLiteral("phone_island.glb"));
    const uint32_t jsonBytes = wordAt(phone, 12);
    json document = json::parse(phone.mid(20, jsonBytes).toStdString());
    edit(document);
    std::string text = document.dump();
    while (text.size() % 4) text.push_back(' ');
    const QByteArray bin = phone.mid(20 + jsonBytes);
    QByteArray out;
    appendWord(out, 0x46546C67);
    appendWord(out, 2);
    appendWord(out, static_cast<uint32_t>(20 + text.size() + bin.size()));
    appendWord(out, static_cast<uint32_t>(text.size()));
    appendWord(out, 0x4E4F534A);
    out.append(text.data(), static_cast<qsizetype>(text.size()));
    return out + bin;
}

class ShowcaseModelGate : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        engine = filament::Engine::create(filament::Engine::Backend::NOOP);
        loader = new ShowcaseModelLoader(*engine);
    }
    static void TearDownTestSuite() {
        delete loader;
        filament::Engine::destroy(&engine);
    }

    // What loading the bytes threw, "loaded" when nothing.
    static std::string loadError(const QByteArray& bytes) {
        try {
            ShowcaseModel model(*loader, bytes);
        } catch (const std::runtime_error& error) {
            return error.what();
        }
        engine->flushAndWait();
        return "loaded";
    }

    static inline filament::Engine* engine = nullptr;
    static inline ShowcaseModelLoader* loader = nullptr;
};

TEST_F(ShowcaseModelGate, LoadsEveryShippedModel) {
    const QDir folder(test::buildPath(QStringLiteral(VD_SHOWCASE_MODELS_DIR)));
    const QStringList files = folder.entryList({QStringLiteral("*.glb")});
    ASSERT_GE(files.size(), 20);
    for (const QString& name : files) EXPECT_EQ(loadError(shippedModel(name)), "loaded") << name.toStdString();
}

TEST_F(ShowcaseModelGate, RefusesAModelTheLoaderWouldTrustAndOpensNothingItNames) {
    QTemporaryDir folder;
    const QString secret = folder.filePath(QStringLiteral("secret.bin"));
    QFile file(secret);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(QByteArray(4096, 's')) == 4096);
    file.close();
    const std::string up = "../../../../../../../../../../../.." + secret.toStdString();
    const struct Case {
        const char* what;
        std::function<void(json&)> edit;
        const char* reason;
    } cases[] = {
        {"sparse substitutions past the accessor",
         [](json& d) {
             d["accessors"][0]["sparse"] = {{"count", 2147483647},
                                            {"indices", {{"bufferView", 3}, {"componentType", 5125}}},
                                            {"values", {{"bufferView", 0}}}};
         },
         "An accessor substitutes 2147483647 of its"},
        {"2^28 vertices over one small view", [](json& d) { d["accessors"][0]["count"] = 1 << 28; },
         "An accessor of 268435456 elements"},
        {"a buffer at an absolute path",
         [&](json& d) {
             d["buffers"][0]["uri"] = secret.toStdString();
         },
         "a buffer's \"uri\""},
        {"a picture up twelve folders",
         [&](json& d) {
             d["images"] = json::array({{{"uri", up}}});
             d["textures"] = json::array({{{"source", 0}}});
             d["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"] = {{"index", 0}};
         },
         "an image's \"uri\""},
    };
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, secret.toLocal8Bit().constData(), IN_OPEN), 0);
    for (const Case& c : cases) {
        const std::string error = loadError(editedPhone(c.edit));
        EXPECT_TRUE(error.starts_with("the model could not be read - ")) << c.what << ": " << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
    char events[4096];
    EXPECT_LE(::read(watch, events, sizeof events), 0) << "the loader opened " << secret.toStdString();
    ::close(watch);
}

}  // namespace
}  // namespace vd
