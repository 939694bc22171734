// What an agent is told through the real client over the bridge, against the application's tools
// on a real project: what the window would tell its user, the server's own words, and a write of
// every name the vocabulary gives kept as it was sent.
#include "mcp_live_tools_fixture.h"

#include "state/showcase/edit_scope/showcase_seed_seams.h"

#include <QElapsedTimer>

#include <chrono>
#include <coroutine>
#include <memory>

namespace vd::test {
namespace {

using namespace std::chrono_literals;

// The answers of one client run of `calls` (after get_project), on a server of the fixture's
// tools with `replacing` in place of those of their names.
nlohmann::json throughClient(ProviderContainer& container, const fs::path& home, const QString& node, const Json& calls,
                             const std::vector<McpTool>& replacing = {}) {
    const std::unique_ptr<McpServer> server = startAppMcpServer(container, replacing);
    EXPECT_TRUE(McpEndpointFile::write(*server->token(), server->url(), home.string()));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", QString::fromStdString(home.string()));
    QProcess process;
    process.setProcessEnvironment(environment);
    const int code = runProcess(process, node,
                                {sourcePath(VD_MCP_CLIENT_DIR "/mcp_client.mjs"), node,
                                 sourcePath(VD_MCP_BRIDGE_SCRIPT), "get_project", QString::fromStdString(calls.dump())},
                                300000);
    EXPECT_EQ(code, 0) << process.readAllStandardError().toStdString();
    auto answer = nlohmann::json::parse(process.readAllStandardOutput().toStdString(), nullptr, false);
    EXPECT_TRUE(answer.is_object() && answer["calls"].size() == calls.size()) << answer.dump().substr(0, 4000);
    return answer;
}

Json stillWith(Json settings) {
    const Json key = Json{{"t", 0}, {"e", "linear"}, {"v", Json::object()}};
    return Json{{"timeline", Json{{"v", 1}, {"settings", std::move(settings)}, {"tracks", {{"orbit", {key}}}}}}};
}

// The render's details: the text that follows the picture.
nlohmann::json renderDetails(const nlohmann::json& result) {
    if (!result.contains("content") || result["content"].size() != 2) return nlohmann::json();
    return nlohmann::json::parse(result["content"][1]["text"].get<std::string>(), nullptr, false);
}

// A gone screen medium is told where the window tells it: the write or undo that sets it, the
// render that shows the home screen instead, and the open of a project that names it.
TEST_F(McpLiveTools, AScreenMediumThatIsGoneIsToldInTheWindowsWords) {
    const QString node = clientNode();
    if (node.isEmpty()) GTEST_SKIP() << kClientMissing;
    const std::string gone = (root / "my clip.mp4").string();
    const std::string saved = (root / "Gone medium.vireldeck").string();
    const std::string words = "my clip.mp4 could not be found. The App icon screen is shown instead.";
    const Json calls = Json::array({
        call("set_showcase_timeline", stillWith({{"screen", {{"mode", "video"}, {"path", gone}}}})),
        call("render_appicon_showcase", Json{{"timeMs", 0}}),
        call("set_showcase_timeline", stillWith(Json::object())),
        call("undo", Json::object()),
        call("save_project", Json{{"path", saved}}),
        call("new_project", Json::object()),
        call("open_project", Json{{"path", saved}}),
        call("render_appicon_showcase", Json{{"timeMs", 0}}),
    });
    const nlohmann::json answer = throughClient(*container, root, node, calls);
    const auto& r = answer["calls"];
    ASSERT_EQ(r.size(), calls.size());
    EXPECT_EQ(r[0]["structuredContent"]["applied"], true) << r[0].dump();
    EXPECT_EQ(r[0]["structuredContent"]["warnings"], nlohmann::json::array({words})) << r[0].dump();
    EXPECT_EQ(renderDetails(r[1])["warnings"], nlohmann::json::array({words})) << r[1].dump().substr(0, 2000);
    // The home screen names no medium; the undo that brings the video back names it again.
    EXPECT_FALSE(r[2]["structuredContent"].contains("warnings")) << r[2].dump();
    EXPECT_EQ(r[3]["structuredContent"]["undone"], true) << r[3].dump();
    EXPECT_EQ(r[3]["structuredContent"]["warnings"], nlohmann::json::array({words})) << r[3].dump();
    // The save leaves the medium out and says so; the open of what it wrote names it again.
    EXPECT_FALSE(r[4]["structuredContent"]["warnings"].empty()) << r[4].dump();
    EXPECT_EQ(r[6]["structuredContent"]["path"], saved) << r[6].dump();
    EXPECT_EQ(r[6]["structuredContent"]["warnings"], nlohmann::json::array({words})) << r[6].dump();
    EXPECT_EQ(renderDetails(r[7])["warnings"], nlohmann::json::array({words})) << r[7].dump().substr(0, 2000);
}

// The vocabulary's anchors and its look setting, written back as the vocabulary names them, come
// back as they were sent; and the server's instructions and refusals read as they should.
TEST_F(McpLiveTools, TheVocabularysNamesAreWhatAWriteKeeps) {
    const QString node = clientNode();
    if (node.isEmpty()) GTEST_SKIP() << kClientMissing;
    const nlohmann::json read =
        throughClient(*container, root, node, Json::array({call("get_showcase", Json::object())}));
    const auto vocabulary = read["calls"][0]["structuredContent"]["vocabulary"];
    ASSERT_TRUE(vocabulary.is_object()) << read.dump().substr(0, 2000);
    EXPECT_EQ(vocabulary.value("lookSetting", std::string()).rfind("settings.look:", 0), 0u);
    ASSERT_FALSE(vocabulary["looks"].empty());

    // The look is chosen by the first write; the others name none.
    Json calls = Json::array();
    for (const auto& anchor : vocabulary["anchors"]) {
        Json write = stillWith(calls.empty() ? Json{{"look", vocabulary["looks"].back()}} : Json::object());
        write["timeline"]["tracks"]["orbit"][0]["v"]["anchor"] = anchor;
        calls.push_back(call("set_showcase_timeline", std::move(write)));
    }
    calls.push_back(call("open_project", Json{{"path", (root / "icon.tessaryn").string()}}));
    const nlohmann::json answer = throughClient(*container, root, node, calls);
    const auto& r = answer["calls"];
    ASSERT_EQ(r.size(), calls.size());
    for (size_t i = 0; i + 1 < r.size(); ++i) {
        const auto& written = r[i]["structuredContent"];
        EXPECT_FALSE(written.contains("changed")) << written.dump().substr(0, 2000);
        EXPECT_FALSE(written.contains("unread")) << written.dump().substr(0, 2000);
        EXPECT_EQ(written["timeline"]["tracks"]["orbit"][0]["v"]["anchor"], vocabulary["anchors"][i]);
    }
    EXPECT_EQ(r[0]["structuredContent"]["timeline"]["settings"]["look"], vocabulary["looks"].back());
    EXPECT_EQ(r.back()["structuredContent"]["message"],
              "not a Vireldeck project (want a .vireldeck file): " + (root / "icon.tessaryn").string());
    const std::string instructions = answer["instructions"].get<std::string>();
    EXPECT_NE(instructions.find("a phone, tablet, foldable or\nlaptop on a set"), std::string::npos) << instructions;
}

// An icon that is drawn only after the starter's wait for it: a design of costly filters.
struct LateIcon {
    int asked = 0;
    int landed = 0;
};

// Resumes on the awaiting thread's event loop once `wait` has passed.
struct After {
    std::chrono::milliseconds wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> awaiting) const {
        QTimer::singleShot(wait, [awaiting] { awaiting.resume(); });
    }
    void await_resume() const noexcept {}
};

constexpr std::chrono::milliseconds kStarterWait = 1500ms;
constexpr std::chrono::milliseconds kIconLateBy = 8000ms;

Task<QImage> drawLate(std::shared_ptr<LateIcon> late, int side) {
    ++late->asked;
    co_await After{kIconLateBy};
    ++late->landed;
    QImage icon(side, side, QImage::Format_ARGB32_Premultiplied);
    icon.fill(QColor(200, 30, 40));
    co_return icon;
}

class McpLateIcon : public McpLiveTools {
  protected:
    std::vector<Override> moreOverrides() override {
        auto icon = late;
        return {showcaseIconRenderProvider.overrideWithValue(
            ShowcaseIconRender([icon](int side) { return drawLate(icon, side); }))};
    }
    void TearDown() override {
        // The late drawing ends before the providers it was asked through go.
        EXPECT_TRUE(spinUntil([this] { return late->landed == late->asked; }, 60000));
        McpLiveTools::TearDown();
    }

    std::shared_ptr<LateIcon> late = std::make_shared<LateIcon>();
};

// A template applied before the project has a Showcase makes the starter first, whose backdrop
// comes from the icon's colour: an icon that is late gives the starter's opaque default colour
// once the wait is over, instead of failing the call.
TEST_F(McpLateIcon, ATemplateBeforeAnyShowcaseTakesTheDefaultBackdropWhenTheIconIsLate) {
    const QString node = clientNode();
    if (node.isEmpty()) GTEST_SKIP() << kClientMissing;
    ASSERT_FALSE(container->read(appIconStudioProvider).showcase.has_value());
    ProviderContainer* providers = container.get();
    const McpTool apply =
        mcpApplyShowcaseTemplateTool([providers] { return mcpWindowShowcase(*providers, kStarterWait); });
    QElapsedTimer took;
    took.start();
    const nlohmann::json answer =
        throughClient(*container, root, node,
                      Json::array({call("apply_showcase_template", {{"templateId", "hero_orbit"}})}), {apply});
    const auto& result = answer["calls"][0];
    std::printf("the template answered in %lld ms; the icon came %lld ms after it was asked\n",
                static_cast<long long>(took.elapsed()), static_cast<long long>(kIconLateBy.count()));
    ASSERT_FALSE(result.contains("rpcError")) << result.dump();
    EXPECT_FALSE(result.value("isError", false)) << result.dump();
    EXPECT_EQ(result["structuredContent"]["applied"], "hero_orbit") << result.dump().substr(0, 2000);
    const std::string colour = result["structuredContent"]["timeline"]["tracks"]["backdrop"][0]["v"]["color"];
    EXPECT_EQ(QString::fromStdString(colour).toUpper(), "#E8E4DC");
    EXPECT_EQ(late->asked, 1);
    EXPECT_EQ(late->landed, 0) << "the call waited for the icon";
    const auto& showcase = container->read(appIconStudioProvider).showcase;
    ASSERT_TRUE(showcase.has_value());
    EXPECT_EQ(showcase->settings.templateId, std::optional<std::string>("hero_orbit"));
}

}  // namespace
}  // namespace vd::test
