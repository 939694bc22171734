// Project files made to hurt whoever opens them, opened as the window opens them while an agent
// keeps pinging the real MCP server: each opens with its notice or is refused, the server answers
// all the while, memory comes back, and a save afterwards carries only the project's own media.
#include "app_mcp_server.h"
#include "mcp_test_support.h"
#include "support/no_file_dialogs.h"

#include "core/config/preference_store_provider.h"
#include "framework/prefs/memory_preference_store.h"
#include "services/mcp/lifecycle/mcp_server_notifier.h"
#include "services/mcp/lifecycle/vireldeck_mcp_tools.h"
#include "services/mcp/protocol/mcp_dispatcher.h"
#include "services/mcp/protocol/mcp_instructions.h"
#include "services/mcp/protocol/mcp_resource_registry.h"
#include "services/mcp/server/mcp_server.h"
#include "engine/project_archive/project_archive.h"
#include "engine/project_archive/project_archive_encoder.h"
#include "engine/project_archive/project_archive_reader.h"
#include "services/project/service/tessaryn_project_service.h"
#include "services/storage/storage_test_support.h"
#include "services/studio/appicon_studio_state.h"
#include "services/vireldeck/vireldeck_media.h"
#include "services/vireldeck/vireldeck_package.h"
#include "state/sessions/document_session_manager.h"
#include "state/studio/appicon_studio_controller.h"
#include "support/python_runner.h"
#include "support/resident_memory.h"
#include "support/showcase_display_fixture.h"
#include "ui/widgets/tessaryn_notice_controller.h"
#include "vireldeck_app/app/engine_installs.h"
#include "vireldeck_app/app/mcp_project_tools.h"
#include "vireldeck_app/app/new_project_document.h"
#include "vireldeck_app/app/showcase_seam_overrides.h"
#include "vireldeck_app/app/vireldeck_project.h"

#include <QCoro/QCoroTask>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include <malloc.h>

namespace vd {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using test::NoDialogs;
using test::residentKb;

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer, freed blocks are held back and shadow memory is added, so resident size
// says nothing about what the code under test kept. GCC announces the sanitizer by macro.
constexpr bool kMemoryIsMeasurable = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang answers through __has_feature. The check is nested because a preprocessor without that
// operator could not parse the call on the same line as the defined test.
constexpr bool kMemoryIsMeasurable = false;
#else
constexpr bool kMemoryIsMeasurable = true;
#endif
#else
constexpr bool kMemoryIsMeasurable = true;
#endif

// An agent on a thread of its own pinging the server over and over; keeps the slowest answer.
class Pinger {
  public:
    // The thread starts in the body, once every atomic it touches has its initial value.
    Pinger(uint16_t port, std::string token) : _port(port), _token(std::move(token)) {
        _thread = std::thread([this] { run(); });
    }
    // Joins also when an ASSERT leaves the test early; destroying a std::thread that is still
    // joinable would end the process.
    ~Pinger() { stop(); }
    // May be called more than once: the joinable check makes the destructor's call after an
    // explicit stop do nothing. It returns after the ping in progress and its pause, so the
    // counters no longer change afterwards.
    void stop() {
        _stop = true;
        if (_thread.joinable()) _thread.join();
    }
    int answered() const { return _answered; }
    int failed() const { return _failed; }
    milliseconds slowest() const { return milliseconds(_slowestMs.load()); }

  private:
    // One ping on a fresh connection with plain blocking sockets, independent of the Qt event
    // loop. No timeout is set, so a server that stalls shows up in the slowest time rather than as
    // a failure.
    bool pingOnce() {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(_port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const std::string body = R"({"jsonrpc":"2.0","id":1,"method":"ping"})";
        // Connection: close matters here: the reading loop below ends only when the server closes
        // its side or the read fails.
        const std::string request =
            "POST /mcp HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(_port) + "\r\nAuthorization: Bearer " + _token +
            "\r\nConnection: close\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
        std::string answer;
        // MSG_NOSIGNAL turns a connection closed by the peer into an error return instead of a
        // SIGPIPE that would kill the test program. A partial send counts as a failed ping.
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == ssize_t(request.size())) {
            char buffer[1024];
            for (ssize_t got; (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, size_t(got));
        }
        ::close(fd);
        // Both the status and the exact result body must match, so an error reply sent with status
        // 200, or an empty answer after a failed connect, counts as failed.
        return answer.starts_with("HTTP/1.1 200") && answer.ends_with(R"({"jsonrpc":"2.0","id":1,"result":{}})");
    }
    void run() {
        while (!_stop) {
            const auto sent = std::chrono::steady_clock::now();
            const bool ok = pingOnce();
            const auto took = std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - sent);
            (ok ? _answered : _failed)++;
            // Only this thread writes the maximum, so a separate compare and store is enough; the
            // atomic is there for the reader on the test's thread. The 50 ms pause is not part of
            // the measured time.
            if (took.count() > _slowestMs) _slowestMs = took.count();
            std::this_thread::sleep_for(milliseconds(50));
        }
    }

    uint16_t _port;
    std::string _token;
    std::atomic<bool> _stop{false};
    std::atomic<int> _answered{0};
    std::atomic<int> _failed{0};
    std::atomic<long long> _slowestMs{0};
    std::thread _thread;
};

// Gives each test a project, a container and a running MCP server in folders of its own, plus
// helpers that build project files byte by byte and read back what a save wrote.
class HostileProjects : public test::AppDataFolders {
  protected:
    // The order matters: the environment is changed before anything that may read it is built, the
    // container exists before the project that refers to it, and the server starts last, once its
    // tools have a project to reach.
    void SetUp() override {
        AppDataFolders::SetUp();
        // A home and runtime folders of its own, as for a program started by the test.
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
            // The earlier value is kept before it is overwritten, so that TearDown can put it back
            // for later tests in the same process.
            saved.emplace_back(name, qgetenv(name));
            const fs::path folder = root / "env" / name;
            fs::create_directories(folder);
            // Owner-only access is what the XDG rules require of a runtime folder.
            fs::permissions(folder, fs::perms::owner_all);
            qputenv(name, QByteArray::fromStdString(folder.string()));
        }
        outside = root / "outside";
        fs::create_directories(outside);
        std::vector<Override> overrides{
            preferenceStoreProvider.overrideWithValue(std::make_shared<MemoryPreferenceStore>()),
            newProjectDocumentOverride()};
        for (Override& seam : documentSessionSeamOverrides()) overrides.push_back(std::move(seam));
        for (Override& seam : showcaseSeamOverrides()) overrides.push_back(std::move(seam));
        for (Override& seam : localShowcaseAssetOverrides()) overrides.push_back(std::move(seam));
        // The tools get a function rather than a pointer because the project is created only after
        // the container. It is looked up at each call and is null until then.
        for (Override& tools : mcpProjectToolOverrides([this] { return project.get(); }))
            overrides.push_back(std::move(tools));
        container = std::make_unique<ProviderContainer>(std::move(overrides));
        installEngine(*container);
        project = std::make_unique<VireldeckProject>(*container, std::make_unique<NoDialogs>(),
                                                     normal / "vireldeck" / "media");
        server = test::startAppMcpServer(*container);
        TessarynNoticeController::instance().pause();
        QCoro::waitFor(project->newProject());
    }
    // Takes things down in reverse: the server first, as its tools reach into the project and the
    // container, then the project, which refers to the container. The environment returns only
    // after all three are gone.
    void TearDown() override {
        clearNotices();
        TessarynNoticeController::instance().resume();
        server.reset();
        project.reset();
        container.reset();
        for (const auto& [name, value] : saved) qputenv(name, value);
        AppDataFolders::TearDown();
    }

    // The notice controller is one instance for the whole process, so notices of an earlier case
    // stay listed until they are closed here.
    static void clearNotices() {
        for (const TessarynNotice& notice : TessarynNoticeController::instance().notices())
            TessarynNoticeController::instance().close(notice.id);
    }
    static std::vector<std::string> noticeTexts() {
        std::vector<std::string> texts;
        for (const TessarynNotice& notice : TessarynNoticeController::instance().notices())
            texts.push_back(notice.message.toStdString());
        return texts;
    }

    // The open project's AppIcon section with every media setting given here and no other.
    Json sectionWith(const Json& media) const {
        Json section = appIconStudioMetaJson(container->read(appIconStudioProvider));
        // Indexing creates missing members as null, so a project without a showcase gets one here,
        // and the null settings then become an empty object.
        Json& settings = section["showcase"]["settings"];
        if (settings.is_null()) settings = Json::object();
        for (const char* slot :
             {"screen", "outerScreen", "decoyIcons", "decoyNames", "backdropImage", "iconImage", "wallpaperImage"})
            settings.erase(slot);
        for (const auto& [slot, value] : media.items()) settings[slot] = value;
        return section;
    }
    // Encodes the active page together with the given section in place of the project's own. The
    // altered settings go into the returned bytes without being set on the open project.
    std::string innerProject(const Json& section) const {
        ArchiveSaveOptions options;
        options.appIconMeta = section;
        const PageState page = container->notifier(documentSessionManagerProvider).captureActive();
        return QCoro::waitFor(TessarynProjectService().saveToBytes(page.document, std::move(options)));
    }
    // The editor project with its manifest text changed by edit.
    static std::string withManifest(const std::string& inner, const std::function<std::string(std::string)>& edit) {
        // The manifest is edited as text, not as parsed JSON, so a test can put in nesting that a
        // JSON library might not manage to build or write. The other entries keep their names,
        // order and bytes.
        ProjectArchiveReader reader(inner);
        std::vector<ArchiveEntry> entries;
        for (const ArchiveEntryInfo& entry : reader.entries()) {
            std::string bytes = reader.materialize(entry.name).value_or("");
            if (entry.name == "manifest.json") bytes = edit(std::move(bytes));
            entries.push_back({entry.name, std::move(bytes), ArchiveCompression::byContent});
        }
        return encodeProjectArchiveSync(entries);
    }
    fs::path write(const std::string& name, const std::string& bytes) const {
        const fs::path file = outside / name;
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before its path is returned. An existing file of that name is replaced.
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    // A project whose own medium is a small picture on the screen and whose other media settings
    // name the given paths.
    fs::path slotsNaming(const std::string& name, const std::string& path) const {
        // Fills all seven slots that sectionWith clears, each in its own shape: the path is an
        // array element in decoyIcons, a key in decoyNames, and a member of an object in
        // outerScreen.
        Json media = Json::object();
        // The one reference that resolves inside the package: its token is that of the medium
        // packed below.
        media["screen"] = Json{{"mode", "picture"}, {"path", "media:" + ownToken}};
        media["decoyIcons"] = Json::array({path});
        media["decoyNames"] = Json{{path, "Mail"}};
        media["backdropImage"] = path;
        media["iconImage"] = path;
        media["wallpaperImage"] = path;
        media["outerScreen"] = Json{{"mode", "picture"}, {"path", path}};
        return write(name,
                     writeVireldeckPackage(innerProject(sectionWith(media)), {{ownToken, "own.png", ownPicture}}));
    }
    // The tokens a save of the open project carries.
    std::vector<std::string> savedMediaTokens(const std::string& name) {
        // Callers pass a different name for each save, such as "etc-before" and "etc", so no save
        // lands on an earlier one. The tokens are read from the written file, not from the project
        // in memory.
        const fs::path target = root / "saved" / (name + ".vireldeck");
        fs::create_directories(target.parent_path());
        EXPECT_TRUE(QCoro::waitFor(project->saveTo(QString::fromStdString(target.string()), true))) << name;
        std::ifstream in(target, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return VireldeckPackage(bytes.str()).mediaTokens();
    }

    std::vector<std::pair<const char*, QByteArray>> saved;
    fs::path outside;
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<VireldeckProject> project;
    std::unique_ptr<McpServer> server;
    // A PNG signature followed by plain text: enough to look like a picture by its first bytes,
    // though it holds no image data.
    const std::string ownPicture = std::string("\x89PNG\r\n\x1a\n", 8) + "own pixels";
    // Must stay below ownPicture, since members are initialized in the order they are declared and
    // the token is computed from those bytes.
    const std::string ownToken = vireldeckMediaToken(ownPicture, "own.png");
};

// Runs ten files through the same steps. The five that name paths outside the project open without
// those settings; the other five are refused and leave the fresh project in place.
TEST_F(HostileProjects, EachOpensWithItsNoticeOrIsRefusedWhileTheServerAnswersAndNothingForeignIsSaved) {
    // Balanced and valid JSON, 200,000 characters long, so it is the depth alone that tests the
    // reader: one that recurses per level would need 100,000 stack frames.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const fs::path fifo = outside / "pipe.png";
    // Opening a pipe for reading blocks until a writer comes, and none ever does, so code that
    // merely opened this path would hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The link exists but its target is never created, so a check that follows links and one that
    // looks at the link itself give different answers.
    fs::create_symlink(outside / "nowhere.png", outside / "dangling.png");
    const std::string plainInner = innerProject(sectionWith(Json::object()));

    struct Case {
        std::string name;
        // A function, so that each file is built in its own turn, from the project open at that
        // moment, and not all up front.
        std::function<fs::path()> make;
        // The notice the window shows: the refusal, or one naming a setting that was left out.
        std::string notice;
        bool opens;
        // Whether the file brings a medium of its own, which a save then carries.
        bool ownMedium = true;
    };
    const std::vector<Case> cases = {
        {"etc", [&] { return slotsNaming("etc.vireldeck", "/etc/passwd"); },
         "passwd is outside the project and was left out.", true},
        {"environ", [&] { return slotsNaming("environ.vireldeck", "/proc/self/environ"); },
         "environ is outside the project and was left out.", true},
        {"zero", [&] { return slotsNaming("zero.vireldeck", "/dev/zero"); },
         "zero is outside the project and was left out.", true},
        {"fifo", [&] { return slotsNaming("fifo.vireldeck", fifo.string()); },
         "pipe.png is outside the project and was left out.", true},
        {"dangling", [&] { return slotsNaming("dangling.vireldeck", (outside / "dangling.png").string()); },
         "dangling.png is outside the project and was left out.", true},
        {"deep manifest",
         [&] {
             // substr(1) drops the opening brace, which the inserted text supplies again: {"a":1}
             // becomes {"deep":[[...]],"a":1}.
             const std::string inner = withManifest(
                 plainInner, [&](std::string text) { return R"({"deep":)" + deep + "," + text.substr(1); });
             return write("deep-manifest.vireldeck", writeVireldeckPackage(inner, {}));
         },
         "This file is damaged or is not a project.", false},
        {"deep layer",
         [&] {
             const std::string inner = withManifest(plainInner, [&](std::string text) {
                 // A layer object first in the list, its first member the deep one.
                 const size_t list = text.find('[', text.find(R"("layers")"));
                 // An empty list must get no trailing comma. For "[ ]" the first character after
                 // the blanks is the closing bracket, so nothing is added; "[{...}]" gets the deep
                 // object and a comma before its first layer.
                 const bool empty = text.find_first_not_of(" \n", list + 1) == text.find(']', list);
                 return text.insert(list + 1, R"({"deep":)" + deep + "}" + (empty ? "" : ","));
             });
             return write("deep-layer.vireldeck", writeVireldeckPackage(inner, {}));
         },
         "This file is damaged or is not a project.", false},
        {"deep outer manifest",
         [&] {
             // The format and version come after the deep member, so a parser has to get through
             // the nesting before it can tell what the file is.
             return write("deep-outer.vireldeck",
                          encodeProjectArchiveSync(
                              {{"vireldeck.json", R"({"deep":)" + deep + R"(,"format":"vireldeck","version":1})",
                                ArchiveCompression::stored},
                               {"project.tessaryn", plainInner, ArchiveCompression::stored}}));
         },
         "This file is damaged or is not a project.", false},
        {"bomb",
         [&] {
             // 800 MiB of zeros in two media entries of 400 MiB, within the total cap, in about 1 MB:
             // refused by its directory, as no picture or video deflates so far.
             const fs::path inner = write("inner.tessaryn", plainInner);
             const fs::path bomb = outside / "bomb.vireldeck";
             // Each entry is streamed in 1 MiB chunks, 400 times, so the script never holds the
             // unpacked size itself. The names are 40 hexadecimal digits ending in 1 and 2.
             test::runPython(R"(
import sys, zipfile
out, inner = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(out, "w") as z:
    z.writestr("vireldeck.json", '{"format":"vireldeck","version":1}')
    z.write(inner, "project.tessaryn")
    chunk = bytes(1 << 20)
    for i in range(2):
        info = zipfile.ZipInfo("media/%040x.png" % (i + 1))
        info.compress_type = zipfile.ZIP_DEFLATED
        with z.open(info, "w") as f:
            for _ in range(400):
                f.write(chunk)
)",
                             {}, {QString::fromStdString(bomb.string()), QString::fromStdString(inner.string())});
             // Confirms that the entries really were deflated; stored, they would take 800 MiB and
             // the case would test something else.
             EXPECT_LT(fs::file_size(bomb), 4u << 20);
             return bomb;
         },
         "This project is too large to open: it unpacks to more than a project may hold.", false},
        {"sparse",
         [&] {
             const fs::path sparse = outside / "sparse.vireldeck";
             std::ofstream(sparse).close();
             // Grows the empty file to 3 GiB without writing data, which takes almost no disk
             // space where the file system supports holes. The LL suffix keeps the shift from
             // overflowing an int.
             fs::resize_file(sparse, 3LL << 30);
             return sparse;
         },
         "The project could not be read.", false},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new project, so what an earlier case opened cannot show up in
        // this one's saves.
        QCoro::waitFor(project->newProject());
        // The baseline for refused files: after a refusal the fresh project is still open, and its
        // save must carry exactly these tokens again.
        const std::vector<std::string> freshTokens = savedMediaTokens(c.name + "-before");
        const fs::path file = c.make();
        clearNotices();
        ::malloc_trim(0);
        // Taken after the file is built and freed heap pages are handed back, so neither the cost
        // of making the file nor leftovers of earlier cases distort the difference.
        const long before = residentKb();

        Pinger pinger(server->port(), *server->token());
        const bool opened =
            QCoro::waitFor(project->openFile(QString::fromStdString(file.string()), VireldeckOpenSource::open));
        // A last ping after the open, so that even a quick open has its answer counted.
        const int answeredDuring = pinger.answered();
        // If three pings were answered when the open returned, this waits up to 20 seconds for the
        // fourth.
        ASSERT_TRUE(test::spinUntil([&] { return pinger.answered() > answeredDuring; }, 20000));
        // Stopped before the figures are read, so the printed and the checked values are the same.
        pinger.stop();
        const long after = residentKb();
        std::printf("%s: RSS %ld -> %ld kB; %d pings answered, slowest %lld ms\n", c.name.c_str(), before, after,
                    pinger.answered(), static_cast<long long>(pinger.slowest().count()));

        EXPECT_EQ(opened, c.opens);
        EXPECT_EQ(pinger.failed(), 0);
        EXPECT_LT(pinger.slowest(), milliseconds(1000)) << "the window and the server kept answering";
        if (!c.notice.empty()) {
            const std::vector<std::string> notices = noticeTexts();
            EXPECT_NE(std::find(notices.begin(), notices.end(), c.notice), notices.end()) << c.notice;
        }
        // The limit is 100 MiB, in kB. Keeping even one of the bomb's unpacked 400 MiB entries
        // would exceed it.
        if (kMemoryIsMeasurable) {
            EXPECT_LT(after - before, 100 * 1024) << "what the open took is given back";
        }
        // An opened file must yield exactly its one packed medium: a foreign path taken in from
        // any of the other six slots would add a token and fail the comparison.
        const std::vector<std::string> own =
            !c.opens ? freshTokens : (c.ownMedium ? std::vector<std::string>{ownToken} : std::vector<std::string>{});
        EXPECT_EQ(savedMediaTokens(c.name), own) << "a save carries only the project's own media";
    }
}

}  // namespace
}  // namespace vd
