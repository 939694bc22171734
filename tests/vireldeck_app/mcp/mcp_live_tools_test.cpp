// The application's eleven tools over a real project and its AppIcon document, as an AI client
// reaches them: the real MCP client over the bridge, the Showcase history stepped in the editor's
// command context, and frames rendered by the real 3D renderer with no Showcase screen open.
#include "mcp_live_tools_fixture.h"

namespace vd {
namespace {

using test::McpLiveTools;
using test::NoDialogs;
namespace fs = std::filesystem;

using test::heapInUseKb;

// The client gets a JSON list of calls as its last argument and reaches the server running in this
// process through the bridge script. It prints one JSON object: "tools" and "readOnly" describe
// the tool list, "called" is the answer of the tool named on the command line, and "calls" holds
// one result for each listed call, in order. The calls share one project, so an expectation below
// can depend on the calls before it, and inserting a call shifts the indexes into r.
TEST_F(McpLiveTools, ThroughTheRealClientOverTheBridge) {
    const QString node = clientNode();
    // GTEST_SKIP returns from the test body, so a machine without the client starts no server and
    // writes no endpoint file.
    if (node.isEmpty()) GTEST_SKIP() << kClientMissing;

    const std::string base = root.string();
    // Kept in a local until the test ends, because the client process further down talks to this
    // server for as long as it runs.
    const std::unique_ptr<McpServer> server = test::startAppMcpServer(*container);
    // The token and address go into a file under base. The child process gets the same folder as
    // its HOME, and the two have to agree: with another HOME the bridge would look for the
    // endpoint somewhere else.
    ASSERT_TRUE(McpEndpointFile::write(*server->token(), server->url(), base));

    Json calls = Json::array();
    const auto add = [&calls](const std::string& name, Json arguments) {
        calls.push_back(Json{{"name", name}, {"arguments", std::move(arguments)}});
    };
    // The smallest camera key these tests use: time 0, linear easing and no values. Three copies
    // of it in one track share the time 0, so one is kept and two are dropped, which is where the
    // "2 of 3 keys" in the expected message comes from.
    const Json key = Json{{"t", 0}, {"e", "linear"}, {"v", Json::object()}};
    add("save_project", Json{{"path", "a"}});
    // Saving here gives the project a file on disk before the timeline is changed. The path has no
    // extension, and the answer shows that ".vireldeck" is added to it.
    add("save_project", Json{{"path", base + "/a"}});
    add("set_showcase_timeline",
        Json{{"timeline", Json{{"v", 1}, {"tracks", Json{{"orbit", Json::array({key, key, key})}}}}}});
    // A timeline without tracks is refused with no_camera and must leave the written timeline and
    // the history alone. If it added a step, the single undo further down would not bring back the
    // timeline of the call before it.
    add("set_showcase_timeline", Json{{"timeline", Json{{"v", 1}, {"tracks", Json::object()}}}});
    add("apply_showcase_template", Json{{"templateId", "dock_push_in"}});
    add("undo", Json::object());
    add("get_showcase", Json::object());
    // The project was saved before the timeline and the template were written, so it now has
    // changes that are not in its file, and new_project has to refuse rather than discard them.
    add("new_project", Json::object());
    add("render_appicon_showcase", Json::object());
    // The accepted spellings are 1080p and 4k in lower case. The capital K is deliberate and must
    // produce an error result, not a render at some default size.
    add("render_appicon_showcase", Json{{"resolution", "4K"}});
    add("list_showcase_templates", Json::object());

    // Starts from the system environment and replaces HOME alone, so the child still finds
    // programs and libraries through the other variables.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", QString::fromStdString(base));
    QProcess process;
    process.setProcessEnvironment(environment);
    const int code =
        test::runProcess(process, node,
                         {test::sourcePath(VD_MCP_CLIENT_DIR "/mcp_client.mjs"), node,
                          test::sourcePath(VD_MCP_BRIDGE_SCRIPT), "get_showcase", QString::fromStdString(calls.dump())},
                         300000);
    ASSERT_EQ(code, 0) << process.readAllStandardError().toStdString();
    // With the last argument false, nlohmann's parse returns a discarded value on bad input
    // instead of throwing. is_object is false for that value, so a client that printed something
    // else fails the assertion with a readable message.
    const auto answer = nlohmann::json::parse(process.readAllStandardOutput().toStdString(), nullptr, false);
    ASSERT_TRUE(answer.is_object()) << answer.dump();

    EXPECT_EQ(answer["tools"], nlohmann::json::parse(R"(["get_project", "new_project", "open_project", "save_project",
        "list_showcase_templates", "get_showcase", "apply_showcase_template", "set_showcase_timeline",
        "render_appicon_showcase", "undo", "redo"])"));
    // Matches the tool list by position: indexes 0, 4 and 5 are get_project,
    // list_showcase_templates and get_showcase. Rendering is not marked as read-only, and it does
    // write a picture file. Adding or moving a tool means changing both lists together.
    EXPECT_EQ(answer["readOnly"],
              nlohmann::json::parse("[true, false, false, false, true, true, false, false, false, false, false]"));
    // A new project has no Showcase yet, and reading it makes none.
    EXPECT_TRUE(answer["called"]["structuredContent"]["timeline"].is_null()) << answer["called"].dump();
    // The vocabulary comes back even while the timeline is null, so a client can learn the device
    // names before it writes its first timeline.
    EXPECT_FALSE(answer["called"]["structuredContent"]["vocabulary"]["devices"].empty());

    const auto& r = answer["calls"];
    ASSERT_EQ(r.size(), calls.size()) << answer.dump();
    EXPECT_EQ(r[0]["structuredContent"]["message"], "path must be absolute: a");
    EXPECT_EQ(r[1]["structuredContent"]["path"], base + "/a.vireldeck");
    EXPECT_EQ(r[2]["structuredContent"]["unread"],
              nlohmann::json::array({"tracks.orbit: 2 of 3 keys dropped (time outside 0..duration, a repeated time, "
                                     "or an unreadable value)"}))
        << r[2].dump();
    EXPECT_EQ(r[3]["structuredContent"]["code"], "no_camera");
    EXPECT_EQ(r[4]["structuredContent"]["applied"], "dock_push_in") << r[4].dump();
    // One undo takes the template back as one step: the written timeline is there again.
    EXPECT_EQ(r[5]["structuredContent"]["undone"], true) << r[5].dump();
    // Compares with the timeline as the tool stored it, with the dropped keys gone, and not with
    // the one that was sent, which still had three keys.
    EXPECT_EQ(r[6]["structuredContent"]["timeline"], r[2]["structuredContent"]["timeline"]);
    EXPECT_EQ(r[7]["structuredContent"]["code"], "unsaved_changes");

    // A successful render answers with two content parts: the picture as base64 PNG, then a text
    // part that is itself JSON and names the file. The message is cut to 2000 characters because
    // the picture data would flood the log.
    ASSERT_EQ(r[8]["content"].size(), 2u) << r[8].dump().substr(0, 2000);
    const QImage preview = QImage::fromData(
        QByteArray::fromBase64(QByteArray::fromStdString(r[8]["content"][0]["data"].get<std::string>())), "PNG");
    // Limits the longer side of the picture sent back. A 1080 x 1920 frame, for example, has to
    // shrink to 576 x 1024 to keep its shape within this limit.
    EXPECT_LE(std::max(preview.width(), preview.height()), 1024);
    const auto details = nlohmann::json::parse(r[8]["content"][1]["text"].get<std::string>());
    EXPECT_EQ(details["path"], (exportFolder() / "App icon showcase 0.00s.png").string());
    const QImage full(QString::fromStdString(details["path"].get<std::string>()));
    // "1080p" sets the shorter side, whichever way the frame is turned, so the check uses the
    // minimum of both sides and not the height.
    EXPECT_EQ(std::min(full.width(), full.height()), 1080);
    EXPECT_GT(std::max(full.width(), full.height()), 1024);
    preview.save(QString::fromStdString(base + "/preview.png"));
    std::printf("render: file %dx%d, preview %dx%d, kept at %s\n", full.width(), full.height(), preview.width(),
                preview.height(), details["path"].get<std::string>().c_str());
    EXPECT_EQ(r[9]["content"][0]["text"], "resolution must be 1080p or 4k");
    EXPECT_EQ(r[9]["isError"], true);
    EXPECT_TRUE(r[10]["structuredContent"]["templates"].is_array());

    // Only the picture sent back was reduced: the file holds the full frame.
    test::keepForLook(QImage(QString::fromStdString(details["path"].get<std::string>())), "full");
    test::keepForLook(QImage(QString::fromStdString(base + "/preview.png")), "preview");
}

// The entries of the editor project inside a saved project file, as unzip lists them.
QString innerArchiveListing(const fs::path& file, const fs::path& scratch) {
    // The project file is a zip whose entry "project.tessaryn" is a zip of its own, and unzip
    // lists one level at a time. So the entry is first written out with -p, with standard output
    // sent to inner.zip in the scratch folder, and that file is then listed. A second call
    // replaces the inner.zip of the first.
    QProcess extract;
    extract.setStandardOutputFile(QString::fromStdString((scratch / "inner.zip").string()));
    EXPECT_EQ(test::runProcess(extract, "unzip", {"-p", QString::fromStdString(file.string()), "project.tessaryn"},
                               60000),
              0);
    // The checks in this helper are EXPECT and not ASSERT because an ASSERT can only be used in a
    // function that returns void. After a failed unzip the returned text lacks the entry, so the
    // caller's contains check fails too.
    QProcess list;
    EXPECT_EQ(test::runProcess(list, "unzip", {"-l", QString::fromStdString((scratch / "inner.zip").string())}, 60000),
              0);
    return QString::fromUtf8(list.readAllStandardOutput());
}

// Shows that a project carries its own copy of a user's CMYK profile. The profile is put in the
// data folder, the project is saved, the profile is deleted, and the project is then opened, saved
// under another name and opened again. After the deletion the profile can come from the project
// file alone.
TEST_F(McpLiveTools, ACmykProjectCarriesItsUserProfileThroughOpenSaveAndOpen) {
    const QString node = clientNode();
    if (node.isEmpty()) GTEST_SKIP() << kClientMissing;
    // The user's own printer profile, kept in the data folder under its content hash.
    QFile source("/usr/share/color/icc/ghostscript/default_cmyk.icc");
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const std::string bytes = source.readAll().toStdString();
    // The hash ties three names together: the file in the data folder, the "user:" id in the
    // document and the "color_profiles/" entry looked for in the saved archive. They all have to
    // be built from the same bytes.
    const std::string hash = iccContentHash(bytes);
    const fs::path userFile = AppDataDirectory::resolveNow() / "color_profiles" / (hash + ".icc");
    writeText(userFile, bytes);
    const CmykProfileRef profile{"user:" + hash, "Ghostscript CMYK", CmykIntent::perceptual};
    // Reads a copy of the state, changes it and hands it back through the notifier, so that saveTo
    // below sees a CMYK document that refers to the profile.
    EditorDocumentState document = container->read(editorDocumentProvider);
    document.colorMode = DocumentColorMode::cmyk;
    document.cmykProfile = profile;
    container->notifier(editorDocumentProvider).setState(document);
    const fs::path first = root / "Print.vireldeck", second = root / "Print again.vireldeck";
    ASSERT_TRUE(QCoro::waitFor(project->saveTo(QString::fromStdString(first.string()), true)));
    // This has to come after the save, which needs the profile's bytes, and before the client's
    // open, which must manage without them.
    fs::remove(userFile);

    const std::string base = root.string();
    const std::unique_ptr<McpServer> server = test::startAppMcpServer(*container);
    ASSERT_TRUE(McpEndpointFile::write(*server->token(), server->url(), base));
    // A fresh project first, so that the open reads the file rather than keeping the project open.
    Json calls = Json::array();
    // The calls alternate between leaving and reading a file: new, open first, save as second,
    // open second, render. The save in the middle runs while the data folder no longer has the
    // profile, so the second file proves that an opened project keeps the profile for its next
    // save.
    calls.push_back(Json{{"name", "new_project"}, {"arguments", Json::object()}});
    calls.push_back(Json{{"name", "open_project"}, {"arguments", Json{{"path", first.string()}}}});
    calls.push_back(Json{{"name", "save_project"}, {"arguments", Json{{"path", second.string()}}}});
    calls.push_back(Json{{"name", "open_project"}, {"arguments", Json{{"path", second.string()}}}});
    calls.push_back(Json{{"name", "render_appicon_showcase"}, {"arguments", Json::object()}});
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", QString::fromStdString(base));
    QProcess process;
    process.setProcessEnvironment(environment);
    ASSERT_EQ(test::runProcess(process, node,
                               {test::sourcePath(VD_MCP_CLIENT_DIR "/mcp_client.mjs"), node,
                                test::sourcePath(VD_MCP_BRIDGE_SCRIPT), "get_project", QString::fromStdString(calls.dump())},
                               300000),
              0)
        << process.readAllStandardError().toStdString();
    const auto answer = nlohmann::json::parse(process.readAllStandardOutput().toStdString(), nullptr, false);
    ASSERT_TRUE(answer.is_object());
    const auto& r = answer["calls"];
    ASSERT_EQ(r.size(), 5u) << answer.dump();
    // Checks the four project calls. The render at index 4 is left to the check on its two content
    // parts below.
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(r[i].value("isError", false)) << r[i].dump();

    // Opening a project does not put the profile back into the user's data folder; it stays with
    // the project.
    EXPECT_FALSE(fs::exists(userFile));
    const QString entry = QString::fromStdString("color_profiles/" + hash + ".icc");
    EXPECT_TRUE(innerArchiveListing(first, root).contains(entry));
    EXPECT_TRUE(innerArchiveListing(second, root).contains(entry));
    // Read from this process's container and not from the client's answer: the server works on the
    // same container, so the state here is what the last open left behind.
    const EditorDocumentState reopened = container->read(editorDocumentProvider);
    EXPECT_EQ(reopened.colorMode, DocumentColorMode::cmyk);
    EXPECT_EQ(reopened.cmykProfile, std::optional<CmykProfileRef>(profile));

    // The details in the second part name the file on disk. The checks below look at that file,
    // not at the reduced picture in the answer.
    ASSERT_EQ(r[4]["content"].size(), 2u) << r[4].dump().substr(0, 2000);
    const auto details = nlohmann::json::parse(r[4]["content"][1]["text"].get<std::string>());
    QFile still(QString::fromStdString(details["path"].get<std::string>()));
    ASSERT_TRUE(still.open(QIODevice::ReadOnly));
    const QByteArray png = still.readAll();
    const QString report = test::pngcheck(png);
    EXPECT_TRUE(report.contains("iCCP")) << report.toStdString();
    // PNG requires the colour profile chunk before the image data. indexOf gives -1 for a missing
    // name, so a report without any IDAT fails here as well.
    EXPECT_LT(report.indexOf("iCCP"), report.indexOf("IDAT"));
    EXPECT_TRUE(report.contains("profile name = sRGB IEC61966-2.1")) << report.toStdString();
    EXPECT_TRUE(report.contains("compressed profile")) << report.toStdString();
    // The profile inflated from the chunk is our 2,524 bytes.
    EXPECT_EQ(QImage::fromData(png).colorSpace().iccProfile(), srgbIccProfile());
    test::keepForLook(QImage(QString::fromStdString(details["path"].get<std::string>())), "cmyk_project_icon");
}

TEST_F(McpLiveTools, RendersWithTheScreenClosedLeaveNoSceneOrMemoryBehind) {
    // The messenger argument is null because these renders are stills; the video test passes one
    // end of a linked pair to reach its encoder.
    McpShowcaseRenderSeams seams = mcpWindowShowcaseRenderSeams(*container, nullptr);
    // The counters are shared pointers because the lambdas that change them are copied into the
    // seams and into the lease, and the test still has to read the same numbers at the end.
    auto leases = std::make_shared<int>(0);
    auto releases = std::make_shared<int>(0);
    // The original function is copied out first. A lambda that called seams.lease itself would
    // find its own replacement there and never return.
    const auto leaseReal = seams.lease;
    // Wraps the real lease to count it. This lambda is a coroutine and reads its captures from the
    // closure object after co_await, so the closure has to stay alive until the lease has been
    // handed over.
    seams.lease = [leaseReal, leases, releases]() -> Task<std::optional<ShowcaseSceneLease>> {
        std::optional<ShowcaseSceneLease> lease = co_await leaseReal();
        // An empty lease means that no scene was given out. It is passed on unchanged and not
        // counted, so leases and releases stay comparable.
        if (lease) {
            ++*leases;
            // The real release is copied before the field is overwritten, and the wrapper still
            // calls it. Without that call the test itself would keep the scene that it looks for.
            auto release = lease->release;
            lease->release = [release, releases] {
                ++*releases;
                release();
            };
        }
        co_return lease;
    };
    ProviderContainer* providers = container.get();
    const McpTool tool = mcpRenderShowcaseTool([providers] { return mcpWindowShowcase(*providers); }, seams);
    // True only for a full answer, with picture and details and no error flag. A render that
    // failed early would use little memory and so pass the heap check for the wrong reason.
    const auto render = [&tool](int64_t t) {
        const Json result = QCoro::waitFor(tool.handler(Json{{"timeMs", t}}));
        return result.value("content", Json::array()).size() == 2 && !result.contains("isError");
    };
    // The first render starts the renderer and fills its caches. The resident size cannot tell a
    // kept scene after that: the allocator's and the GL driver's caches swing it by 30 to 55 MB
    // either way from one render to the next. The heap in use moves by tens of kB per warm render,
    // while a scene kept per render holds at least its 1024-pixel icon (4 MB; this Showcase's scene
    // 6.3 MB) at every render: the smaller growth of two renders stays clear of a one-off allocation.
    ASSERT_TRUE(render(0));
    // Signed numbers, since the heap can also shrink between the two readings when a cache gives
    // something back.
    std::vector<long> growth;
    for (const int64_t t : {50, 100}) {
        const long before = heapInUseKb();
        ASSERT_TRUE(render(t)) << t;
        // Measured after the render has finished and its result has been destroyed inside the
        // lambda, so the answer's own base64 picture does not count as growth.
        growth.push_back(heapInUseKb() - before);
    }
    std::printf("Heap in use grew by %ld kB, then %ld kB\n", growth[0], growth[1]);
    // Three renders, the warm-up and two measured ones, each take one lease and give it back.
    // Unequal counts would point to a scene that is still held.
    EXPECT_EQ(*leases, 3);
    EXPECT_EQ(*releases, 3);
    EXPECT_EQ(container->read(showcaseExportProvider).phase, ShowcaseExportPhase::idle);
    // The bound of 3072 kB lies below the 4096 kB that a 1024 x 1024 icon takes at four bytes a
    // pixel. With growths of 5000 and 40 kB the smaller one passes, as a single late allocation
    // should; a scene kept by each render would push both beyond the bound.
    EXPECT_LT(std::min(growth[0], growth[1]), 3 * 1024);
}

// Calls the tool handlers directly, with no client process, and follows the project's changed flag
// and the undo history. The stepper takes true for undo and false for redo. It answers true when
// it moved and false when there was nothing to step to.
TEST_F(McpLiveTools, TheFirstShowcaseIsOneStepThatUndoTakesAwayAgain) {
    ProviderContainer* providers = container.get();
    // The source is a function and not a value, so that each tool call looks up the Showcase of
    // the project that is open at that moment.
    const McpShowcaseSource source = [providers] { return mcpWindowShowcase(*providers); };
    const McpShowcaseStepper step = mcpWindowShowcaseStepper(*container);
    const Json key = Json{{"t", 0}, {"e", "linear"}, {"v", Json::object()}};
    const Json timeline = Json{{"v", 1}, {"tracks", Json{{"orbit", Json::array({key})}}}};
    EXPECT_FALSE(project->isDirty());
    // waitFor blocks the test until the tool's coroutine is done, so the state can be read on the
    // next line.
    const Json written = QCoro::waitFor(mcpSetShowcaseTimelineTool(source).handler(Json{{"timeline", timeline}}));
    ASSERT_FALSE(written.value("isError", false)) << written.dump();
    EXPECT_TRUE(container->read(appIconStudioProvider).showcase.has_value());
    EXPECT_TRUE(project->isDirty());

    EXPECT_EQ(step(true), std::optional<bool>(true));
    EXPECT_FALSE(container->read(appIconStudioProvider).showcase.has_value());
    // A second undo must find nothing. If creating the Showcase and writing its timeline were two
    // separate steps, the first undo would leave an empty Showcase and this one would still return
    // true.
    EXPECT_EQ(step(true), std::optional<bool>(false));
    EXPECT_EQ(step(false), std::optional<bool>(true));
    // Redo brings back the timeline as the tool reported it, so the undo step kept its full
    // content.
    EXPECT_EQ(container->read(appIconStudioProvider).showcase->toJson(), written["structuredContent"]["timeline"]);
}

// Follows a Showcase through the autosave file: write a timeline, capture the active session, save
// it, switch to a new project, then open the saved bytes as a project. The answers of get_showcase
// before and after are compared whole.
TEST_F(McpLiveTools, AnAutosaveHoldsTheShowcaseAndReopensWithIt) {
    ProviderContainer* providers = container.get();
    const McpShowcaseSource source = [providers] { return mcpWindowShowcase(*providers); };
    const auto showcase = [&source] { return QCoro::waitFor(mcpGetShowcaseTool(source).handler(Json::object())); };
    const Json key = Json{{"t", 0}, {"e", "linear"}, {"v", Json::object()}};
    // The duration is set explicitly so that the comparison at the end covers the timeline's
    // settings as well as its track.
    const Json timeline = Json{{"v", 1}, {"settings", Json{{"duration", 2500}}}, {"tracks", Json{{"orbit", Json::array({key})}}}};
    const Json written = QCoro::waitFor(mcpSetShowcaseTimelineTool(source).handler(Json{{"timeline", timeline}}));
    ASSERT_FALSE(written.value("isError", false)) << written.dump();
    const Json before = showcase();
    ASSERT_FALSE(before["structuredContent"]["timeline"].is_null());

    DocumentSessionManager& sessions = container->notifier(documentSessionManagerProvider);
    const std::string id = *sessions.activeSessionId();
    // Captures the session as it is now. The timeline therefore has to be written before this
    // line, or the autosave would hold the state without it.
    const PageState page = sessions.captureActive();
    QCoro::waitFor(writeAutosave(*container, AutosavePayload{id, page.document, {page}}));
    std::ifstream in(autoSavePath(AppDataDirectory::resolveNow()), std::ios::binary);
    // Reads the whole file as raw bytes. A missing file gives an empty string, which the next
    // assertion catches.
    const std::string autosave(std::istreambuf_iterator<char>(in), {});
    ASSERT_FALSE(autosave.empty());

    // Opened the way a project file opens, in place of a new project that has no Showcase.
    QCoro::waitFor(project->newProject());
    // The project in between must really have no Showcase. Otherwise the last comparison could
    // succeed with the old one still in memory, without anything being read from the autosave.
    EXPECT_TRUE(showcase()["structuredContent"]["timeline"].is_null());
    ASSERT_TRUE(QCoro::waitFor(project->openBytes(writeVireldeckPackage(autosave, {}),
                                                  QString::fromStdString((root / "Restored.vireldeck").string()),
                                                  VireldeckOpenSource::open)));
    // An exact match of the whole answer, so the check also covers the parts besides the timeline.
    EXPECT_EQ(showcase(), before);
}

// A project can exist before the editor has published its state. The writing tool has to refuse
// then, and the stepper reports the third case of its result: no value at all, as opposed to false
// for an empty history.
TEST_F(McpLiveTools, ToolsThatWriteWaitForTheEditor) {
    // A container whose editor has published nothing yet.
    std::vector<Override> overrides{
        preferenceStoreProvider.overrideWithValue(std::make_shared<MemoryPreferenceStore>()),
        newProjectDocumentOverride()};
    // The range-based for keeps the returned list alive while the loop runs, so its elements can
    // be moved out instead of copied.
    for (Override& seam : documentSessionSeamOverrides()) overrides.push_back(std::move(seam));
    ProviderContainer bare(std::move(overrides));
    VireldeckProject open(bare, std::make_unique<NoDialogs>(), root / "media2");
    QCoro::waitFor(open.newProject());
    ProviderContainer* providers = &bare;
    const Json key = Json{{"t", 0}, {"e", "linear"}, {"v", Json::object()}};
    const Json result =
        QCoro::waitFor(mcpSetShowcaseTimelineTool([providers] {
                           return mcpWindowShowcase(*providers);
                       }).handler(Json{{"timeline", Json{{"v", 1}, {"tracks", Json{{"orbit", Json::array({key})}}}}}}));
    EXPECT_EQ(result["content"][0]["text"], "the editor is not ready");
    // The refusal must come before any change. A Showcase written here would sit in a project
    // whose editor knows nothing of it.
    EXPECT_FALSE(bare.read(appIconStudioProvider).showcase.has_value());
    EXPECT_EQ(mcpWindowShowcaseStepper(bare)(true), std::nullopt);
}

// Makes a short mp4 through the same tool as the stills and lets ffprobe read the result
// independently. The two messengers are linked in memory: the tool sends to the app end and the
// encoder listens on the host end.
TEST_F(McpLiveTools, AVideoGoesThroughTheHostEncoderAndPlays) {
    // Each enhanced 1080p frame takes seconds on a software renderer: run on demand.
    if (qEnvironmentVariable("VD_RUN_VIDEO_RENDER") != "1") GTEST_SKIP() << "set VD_RUN_VIDEO_RENDER=1 to run";
    if (QStandardPaths::findExecutable("ffprobe").isEmpty()) GTEST_SKIP() << "ffprobe is not installed";
    BinaryMessenger app;
    BinaryMessenger host;
    BinaryMessenger::link(app, host);
    // The encoder has to be listening on the host end before the tool runs, and both messengers
    // are declared first, so they outlive it.
    VideoEncoder encoder(host);
    ProviderContainer* providers = container.get();
    const McpShowcaseSource source = [providers] { return mcpWindowShowcase(*providers); };
    // The shortest video: one second at 30 fps.
    const Json key = Json{{"t", 0}, {"e", "linear"}, {"v", Json::object()}};
    // One second at 30 frames per second gives 31 frames and not 30, because the frame at 0 ms and
    // the one at 1000 ms are both drawn: 1000 * 30 / 1000 + 1.
    const Json timeline = Json{
        {"v", 1}, {"settings", Json{{"duration", 1000}, {"fps", 30}}}, {"tracks", Json{{"orbit", Json::array({key})}}}};
    const Json written = QCoro::waitFor(mcpSetShowcaseTimelineTool(source).handler(Json{{"timeline", timeline}}));
    // Confirms that the tool took the duration as given. If it were changed, the frame counts
    // below would fail with a much less helpful message.
    ASSERT_EQ(written["structuredContent"]["durationMs"], 1000) << written.dump();

    const McpTool tool = mcpRenderShowcaseTool(source, mcpWindowShowcaseRenderSeams(*container, &app));
    // Reports progress every ten seconds on stderr, since a run can take minutes. The timer fires
    // because waitFor keeps the event loop turning while the tool works.
    QTimer progress;
    QObject::connect(&progress, &QTimer::timeout, [providers] {
        const auto& state = providers->read(showcaseExportProvider);
        std::fprintf(stderr, "video: %d of %d frames\n", state.done, state.total);
    });
    progress.start(10000);
    const Json result = QCoro::waitFor(tool.handler(Json{{"format", "mp4"}}));
    progress.stop();
    ASSERT_FALSE(result.value("isError", false)) << result.dump();
    const Json& answer = result["structuredContent"];
    EXPECT_EQ(answer["path"], (exportFolder() / "App icon showcase.mp4").string());
    EXPECT_EQ(answer["frames"], 31);
    EXPECT_EQ(answer["fps"], 30);
    EXPECT_EQ(answer["size"], Json::parse(R"({"width": 1080, "height": 1920})"));

    QProcess probe;
    // -count_frames makes ffprobe decode the stream and count what it really gets, instead of
    // relying on a number in the file's header. The count is printed as text, so the expected
    // value below is the string "31".
    ASSERT_EQ(test::runProcess(probe, "ffprobe",
                               {"-v", "error", "-select_streams", "v:0", "-count_frames", "-show_entries",
                                "stream=codec_name,width,height,nb_read_frames", "-of", "json",
                                QString::fromStdString(answer["path"].get<std::string>())},
                               60000),
              0);
    const auto streams = nlohmann::json::parse(probe.readAllStandardOutput().toStdString())["streams"];
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_EQ(streams[0]["codec_name"], "h264");
    EXPECT_EQ(streams[0]["width"], 1080);
    EXPECT_EQ(streams[0]["height"], 1920);
    EXPECT_EQ(streams[0]["nb_read_frames"], "31");
}

// The Showcase's own icon is a wide-gamut JPEG stored turned a quarter (EXIF Orientation 6). Opened
// from a project file and rendered, it must look like lcms2's sRGB conversion of the upright
// picture: the two renders differ only by rounding, while the picture taken as it is stored (its
// values read as sRGB, not turned) renders visibly differently.
TEST_F(McpLiveTools, AnOwnIconIsDecodedUprightAndInSrgb) {
    const QString node = clientNode();
    if (node.isEmpty()) GTEST_SKIP() << kClientMissing;
    const std::string base = root.string();
    const QString tagged = QString::fromStdString(base + "/icon.jpg");
    const QString upright = QString::fromStdString(base + "/upright.png");
    const QString stored = QString::fromStdString(base + "/stored.png");
    // Makes four squares of different colours so that a turn shows. In stored.png the blue square
    // lies bottom left. Orientation 6 asks for a quarter turn clockwise, which PIL calls
    // ROTATE_270, so in upright.png blue is top left, red top right, green bottom right and yellow
    // bottom left. Both PNGs carry no profile, and their values are taken as sRGB.
    test::runPython(R"(
import sys
from PIL import Image, ImageCms
tagged, upright, stored = sys.argv[1:4]
icc = '/usr/share/color/icc/colord/WideGamutRGB.icc'
img = Image.new('RGB', (256, 256))
for box, colour in (((0, 0, 128, 128), (200, 40, 40)), ((128, 0, 256, 128), (40, 170, 60)),
                    ((0, 128, 128, 256), (50, 60, 190)), ((128, 128, 256, 256), (220, 200, 60))):
    img.paste(colour, box)
img.save(tagged, 'JPEG', quality=98, icc_profile=open(icc, 'rb').read())
decoded = Image.open(tagged).convert('RGB')
decoded.save(stored, 'PNG', icc_profile=None)
converted = ImageCms.profileToProfile(decoded, ImageCms.ImageCmsProfile(icc), ImageCms.createProfile('sRGB'),
                                      renderingIntent=ImageCms.Intent.RELATIVE_COLORIMETRIC, outputMode='RGB')
converted.transpose(Image.Transpose.ROTATE_270).save(upright, 'PNG', icc_profile=None)
)",
                    {}, {tagged, upright, stored});
    // The orientation tag is added after Python has read the JPEG back, so stored.png and the
    // conversion both start from the unturned pixels. -n lets exiftool take 6 as a number, and
    // -overwrite_original keeps it from leaving a backup copy.
    QProcess exiftool;
    ASSERT_EQ(test::runProcess(exiftool, "exiftool", {"-q", "-overwrite_original", "-n", "-Orientation=6", tagged}, 60000), 0);

    const std::string serverRoot = base;
    const std::unique_ptr<McpServer> server = test::startAppMcpServer(*container);
    ASSERT_TRUE(McpEndpointFile::write(*server->token(), server->url(), serverRoot));

    const Json key = Json{{"t", 0}, {"e", "linear"}, {"v", Json::object()}};
    // Builds the same timeline for each of the three pictures, so that the frames can differ
    // through the icon alone.
    const auto withIcon = [&key](const QString& path) {
        return Json{{"timeline", Json{{"v", 1},
                                      {"settings", Json{{"iconImage", path.toStdString()}}},
                                      {"tracks", Json{{"orbit", Json::array({key})}}}}}};
    };
    Json calls = Json::array();
    const auto add = [&calls](const std::string& name, Json arguments) {
        calls.push_back(Json{{"name", name}, {"arguments", std::move(arguments)}});
    };
    // The results are used by index below: 4 is the reopened project, and 5, 7 and 9 are the
    // frames of the tagged, upright and stored picture. The tagged picture alone goes through save
    // and open, so its render shows the copy kept in the project.
    add("set_showcase_timeline", withIcon(tagged));
    add("save_project", Json{{"path", base + "/iconic"}});
    // new_project refuses while there are unsaved changes, so it has to follow the save. It also
    // clears the Showcase, so the next open has to bring the icon back from the file.
    add("new_project", Json::object());
    add("open_project", Json{{"path", base + "/iconic.vireldeck"}});
    add("get_showcase", Json::object());
    add("render_appicon_showcase", Json{{"timeMs", 0}});
    add("set_showcase_timeline", withIcon(upright));
    add("render_appicon_showcase", Json{{"timeMs", 0}});
    add("set_showcase_timeline", withIcon(stored));
    add("render_appicon_showcase", Json{{"timeMs", 0}});

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", QString::fromStdString(base));
    QProcess process;
    process.setProcessEnvironment(environment);
    const int code =
        test::runProcess(process, node,
                         {test::sourcePath(VD_MCP_CLIENT_DIR "/mcp_client.mjs"), node,
                          test::sourcePath(VD_MCP_BRIDGE_SCRIPT), "get_showcase", QString::fromStdString(calls.dump())},
                         400000);
    ASSERT_EQ(code, 0) << process.readAllStandardError().toStdString();
    const auto answer = nlohmann::json::parse(process.readAllStandardOutput().toStdString(), nullptr, false);
    ASSERT_TRUE(answer.is_object());
    const auto& r = answer["calls"];
    ASSERT_EQ(r.size(), calls.size()) << answer.dump().substr(0, 4000);
    // Stops at the first failed call, because the lines below reach deep into certain results and
    // would find nothing there.
    for (size_t i = 0; i < r.size(); ++i) ASSERT_FALSE(r[i].value("isError", false)) << i << ": " << r[i].dump().substr(0, 2000);
    // The reopened project names its own copy of the icon, not the file it was saved from.
    const std::string reopened = r[4]["structuredContent"]["timeline"]["settings"]["iconImage"].get<std::string>();
    // The timeline may not keep pointing at the user's original file, or a project moved to
    // another machine would lose its icon.
    EXPECT_NE(reopened, tagged.toStdString());
    // The path is taken from each answer and not put together from the time, since three renders
    // here share the time 0 and must not be mistaken for one another.
    const auto framePath = [&r](size_t i) {
        return QString::fromStdString(
            nlohmann::json::parse(r[i]["content"][1]["text"].get<std::string>())["path"].get<std::string>());
    };
    // All three are brought to RGB32 because compare reads the scan lines as arrays of QRgb, which
    // needs exactly four bytes a pixel in that layout.
    const QImage own = QImage(framePath(5)).convertToFormat(QImage::Format_RGB32);
    const QImage reference = QImage(framePath(7)).convertToFormat(QImage::Format_RGB32);
    const QImage asStored = QImage(framePath(9)).convertToFormat(QImage::Format_RGB32);
    // Two unreadable files would both have an empty size and count as equal, so a null picture is
    // ruled out before the sizes are compared. Equal sizes are also what compare needs, since it
    // walks both pictures by the size of the first.
    ASSERT_FALSE(own.isNull());
    ASSERT_EQ(own.size(), reference.size());
    ASSERT_EQ(own.size(), asStored.size());
    // Per channel over the whole frame: the largest difference, and how many pixels differ by
    // more than 8 (JPEG rounding before the conversion moves a few values by a few levels).
    const auto compare = [](const QImage& a, const QImage& b) {
        int worst = 0;
        int64_t far = 0;
        for (int y = 0; y < a.height(); ++y) {
            const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
            const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
            for (int x = 0; x < a.width(); ++x) {
                // Takes the largest of the three channel differences, not their sum. (200, 40, 40)
                // against (195, 50, 41) gives 5, 10 and 1, so d is 10 and the pixel counts as
                // beyond 8.
                const int d = std::max({std::abs(qRed(pa[x]) - qRed(pb[x])), std::abs(qGreen(pa[x]) - qGreen(pb[x])),
                                        std::abs(qBlue(pa[x]) - qBlue(pb[x]))});
                worst = std::max(worst, d);
                if (d > 8) ++far;
            }
        }
        return std::make_pair(worst, far);
    };
    const auto [ownWorst, ownFar] = compare(own, reference);
    const auto [storedWorst, storedFar] = compare(asStored, reference);
    std::printf("own icon against the lcms2 reference: max %d, %lld pixels beyond 8; as stored: max %d, %lld beyond 8\n",
                ownWorst, static_cast<long long>(ownFar), storedWorst, static_cast<long long>(storedFar));
    EXPECT_LE(ownFar, 50) << "the converted, upright icon renders like the lcms2 reference";
    // The counterpart of the check above: the unturned and unconverted picture must be told apart
    // clearly. Without it, a frame in which the icon is too small or too dark to matter would pass
    // as well.
    EXPECT_GT(storedFar, 2000) << "the picture as stored (unturned, unconverted) renders visibly differently";
    test::keepForLook(own, "own_icon");
    test::keepForLook(reference, "own_icon_reference");
    test::keepForLook(asStored, "own_icon_as_stored");
}

// A look whose wallpaper is a photo kept in the backdrop folder shows that photo on the device
// after the project is saved and opened again; a new project then leaves none of the old
// project's layers in the picture caches.
TEST_F(McpLiveTools, AStoredBackdropIsTheWallpaperAndANewProjectLeavesTheOldLayersInNoCache) {
    const QString node = clientNode();
    if (node.isEmpty()) GTEST_SKIP() << kClientMissing;
    const std::string base = root.string();
    // The photo is put where the app keeps downloaded backdrops, under the name the store itself
    // would give it, so the path in the timeline refers to a stored backdrop and not to just any
    // file.
    const fs::path backdrops = normal / AppIconBackdropStore::kFolderName;
    fs::create_directories(backdrops);
    const fs::path stored = backdrops / AppIconBackdropStore::fileNameFor("pexels", "4242");
    QImage photo(360, 780, QImage::Format_RGB32);
    // Pure magenta, because it is easy to count in a frame even after the scene's light has
    // changed its brightness.
    photo.fill(QColor(255, 0, 255));
    ASSERT_TRUE(photo.save(QString::fromStdString(stored.string()), "JPEG", 95));

    // The design carries a picture layer and a collage, which the icon's flatten decodes.
    QImage swatch(16, 16, QImage::Format_ARGB32);
    swatch.fill(Qt::darkCyan);
    const QByteArray swatchPng = test::pngOf(swatch);
    EditorDocumentState design = container->read(editorDocumentProvider);
    LayerCommon pictureCommon;
    pictureCommon.id = "resource-picture";
    pictureCommon.bounds = QRectF(0, 0, 16, 16);
    design.layers.push_back(std::make_shared<ImageLayer>(
        pictureCommon, swatchPng, ImageLayerFields{.sourceWidth = 16, .sourceHeight = 16, .fileName = "swatch.png"}));
    LayerCommon collageCommon;
    collageCommon.id = "resource-collage";
    collageCommon.bounds = QRectF(0, 0, 64, 64);
    CollageFields collageFields;
    collageFields.collageSlots.push_back(
        CollageSlot{.bytes = std::make_shared<const QByteArray>(swatchPng), .w = 16, .h = 16, .fileName = "slot.png"});
    design.layers.push_back(std::make_shared<CollageLayer>(collageCommon, collageFields));
    // The added layers must be in the document before the server starts taking calls: the first
    // render flattens them for the icon, and the later save writes them to the file.
    container->notifier(editorDocumentProvider).setState(design);

    const std::unique_ptr<McpServer> server = test::startAppMcpServer(*container);
    ASSERT_TRUE(McpEndpointFile::write(*server->token(), server->url(), base));
    // Runs a fresh client for a list of calls against the same server and returns their results.
    // The test needs two such runs, with a look at the caches in between. The checks inside are
    // EXPECT because the lambda returns a value; after a failed parse it returns an empty array,
    // which the caller's size check stops.
    const auto run = [&](const Json& calls) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", QString::fromStdString(base));
        QProcess process;
        process.setProcessEnvironment(environment);
        const int code = test::runProcess(
            process, node,
            {test::sourcePath(VD_MCP_CLIENT_DIR "/mcp_client.mjs"), node, test::sourcePath(VD_MCP_BRIDGE_SCRIPT),
             "get_showcase", QString::fromStdString(calls.dump())},
            400000);
        EXPECT_EQ(code, 0) << process.readAllStandardError().toStdString();
        const auto answer = nlohmann::json::parse(process.readAllStandardOutput().toStdString(), nullptr, false);
        EXPECT_TRUE(answer.is_object() && answer["calls"].size() == calls.size()) << answer.dump().substr(0, 4000);
        Json results = Json::array();
        // The two JSON types differ, so the calls are written out as text and parsed again as
        // Json.
        if (answer.is_object()) results = Json::parse(answer["calls"].dump());
        for (size_t i = 0; i < results.size(); ++i)
            EXPECT_FALSE(results[i].value("isError", false)) << i << ": " << results[i].dump().substr(0, 2000);
        return results;
    };
    const Json key = Json{{"t", 0}, {"e", "linear"}, {"v", Json::object()}};
    const Json withWallpaper = Json{{"timeline", Json{{"v", 1},
                                                      {"settings", Json{{"wallpaperImage", stored.string()}}},
                                                      {"tracks", Json{{"orbit", Json::array({key})}}}}}};
    Json calls = Json::array();
    const auto add = [&calls](const std::string& name, Json arguments) {
        calls.push_back(Json{{"name", name}, {"arguments", std::move(arguments)}});
    };
    // The first render runs before any wallpaper is set and shows the default one, as the figure
    // to compare with. The last one runs after save, new and open, so the photo in it comes
    // through the project file. Their results are r[0] and r[5].
    add("render_appicon_showcase", Json{{"timeMs", 0}});
    add("set_showcase_timeline", withWallpaper);
    add("save_project", Json{{"path", base + "/backdrop"}});
    add("new_project", Json::object());
    add("open_project", Json{{"path", base + "/backdrop.vireldeck"}});
    add("render_appicon_showcase", Json{{"timeMs", 0}});
    const Json r = run(calls);
    ASSERT_EQ(r.size(), calls.size());
    const auto frame = [&r](size_t i) {
        const auto details = nlohmann::json::parse(r[i]["content"][1]["text"].get<std::string>());
        return QImage(QString::fromStdString(details["path"].get<std::string>())).convertToFormat(QImage::Format_RGB32);
    };
    // The photo's magenta, as the screen shows it under the scene's light.
    const auto magenta = [](const QImage& image) {
        // Adds one for each pixel that is strong in red and blue and weak in green. A lit (200,
        // 30, 190) counts; white does not, since its green is too high. The comparison gives a
        // bool, which is added as 0 or 1.
        int64_t count = 0;
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                count += qRed(row[x]) > 150 && qBlue(row[x]) > 150 && qGreen(row[x]) < 90;
        }
        return count;
    };
    const QImage before = frame(0);
    const QImage after = frame(5);
    ASSERT_FALSE(after.isNull());
    const int64_t area = int64_t(after.width()) * after.height();
    std::printf("magenta pixels: default wallpaper %lld, stored backdrop %lld of %lld\n",
                static_cast<long long>(magenta(before)), static_cast<long long>(magenta(after)),
                static_cast<long long>(area));
    // For a 1080 x 1920 frame the area is 2,073,600, so the photo has to cover more than 41,472
    // pixels, and the default wallpaper below has to stay under 103,680.
    EXPECT_GT(magenta(after), area / 50) << "the stored photo fills the device's screen";
    // The default wallpaper's warm corner has counted up to 88,392 of 2,073,600 in one run of many
    // on a busy machine; the stored photo fills about half the frame.
    EXPECT_LT(magenta(before), area / 20);
    test::keepForLook(before, "backdrop_default");
    test::keepForLook(after, "backdrop_stored");

    // The reopened design's layers (read with ids of their own) were decoded for the icon; a new
    // project releases them.
    std::string pictureId;
    std::string collageId;
    // Searches by kind because the ids given above do not survive the reopening. If several layers
    // share a kind, the last one is used.
    for (const LayerPtr& layer : container->read(editorDocumentProvider).layers) {
        if (layer->kindName() == ImageLayer::kind) pictureId = layer->id();
        if (layer->kindName() == CollageLayer::kind) collageId = layer->id();
    }
    ASSERT_FALSE(pictureId.empty() || collageId.empty());
    // Both caches must hold the layers at this point. Otherwise the two checks after new_project
    // would pass even if nothing had ever been released.
    EXPECT_TRUE(ImageLayerCache::instance().contains(pictureId));
    EXPECT_TRUE(CollageSlotImageCache::instance().holdsLayer(collageId));
    // new_project refuses a project with unsaved changes, and run reports a refusal as a failure.
    // So this call also shows that opening and rendering left the project unchanged.
    run(Json::array({Json{{"name", "new_project"}, {"arguments", Json::object()}}}));
    EXPECT_FALSE(ImageLayerCache::instance().contains(pictureId));
    EXPECT_FALSE(CollageSlotImageCache::instance().holdsLayer(collageId));
}

// An AppIcon design of pictures in nested groups, two blending in multiply and screen and one at
// half opacity, reaches the Showcase through the compositor: its render matches the render of
// the same composite, made by PIL, given as the Showcase's own icon picture.
TEST_F(McpLiveTools, ADesignsLayersReachTheShowcaseComposited) {
    const QString node = clientNode();
    if (node.isEmpty()) GTEST_SKIP() << kClientMissing;
    const std::string base = root.string();
    const std::string plain = base + "/plain.vireldeck";
    // The saved plain project serves as a mould. The script replaces the layers in its manifest
    // and copies the other entries, so the design file has the structure the app itself writes.
    ASSERT_TRUE(QCoro::waitFor(project->saveTo(QString::fromStdString(plain), true)));
    const QString designed = QString::fromStdString(base + "/designed.vireldeck");
    const QString expected = QString::fromStdString(base + "/expected.png");
    const QString white = QString::fromStdString(base + "/white.png");
    // The pictures are single colours of 4 x 4 pixels, so scaling them up cannot add differences.
    // Layers are drawn from the first to the last, and PIL blends in the same order because the
    // boxes overlap. Where "mul" lies on "base", (40, 120, 200) times (250, 200, 60) over 255
    // gives (39, 94, 47); "half" on "base" gives (30, 170, 120).
    test::runPython(R"(
import io, json, sys, zipfile
from PIL import Image, ImageChops
plain, designed, expected, white = sys.argv[1:]
identity = [1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1]
colours = {"base": (40, 120, 200), "mul": (250, 200, 60), "scr": (200, 40, 90), "half": (20, 220, 40)}
def picture(name, box, **extra):
    layer = {"id": name, "name": name, "transform": identity, "bounds": list(box), "type": "image",
             "assetRef": "assets/%s.png" % name, "sourceWidth": 4, "sourceHeight": 4, "fileName": name + ".png"}
    layer.update(extra)
    return layer
def group(name, children):
    return {"id": name, "name": name, "transform": identity, "bounds": [0, 0, 0, 0], "type": "group", "children": children}
layers = [group("outer", [picture("base", (0, 0, 1024, 1024)),
                          group("inner", [picture("mul", (128, 128, 512, 512), blendMode=24),
                                          picture("scr", (384, 384, 512, 512), blendMode=14)]),
                          picture("half", (600, 64, 320, 256), opacity=0.5)])]
outer = zipfile.ZipFile(plain)
inner = zipfile.ZipFile(io.BytesIO(outer.read("project.tessaryn")))
manifest = json.loads(inner.read("manifest.json"))
page = manifest["pages"][0] if "pages" in manifest else manifest
page["layers"] = layers
page["isBackgroundTransparent"] = False
page["backgroundFill"] = {"type": "solid", "color": 0xFFFFFFFF}
rebuilt = io.BytesIO()
with zipfile.ZipFile(rebuilt, "w", zipfile.ZIP_DEFLATED) as z:
    for info in inner.infolist():
        z.writestr(info.filename, json.dumps(manifest) if info.filename == "manifest.json" else inner.read(info))
    for name, colour in colours.items():
        png = io.BytesIO()
        Image.new("RGB", (4, 4), colour).save(png, "PNG")
        z.writestr("assets/%s.png" % name, png.getvalue())
with zipfile.ZipFile(designed, "w", zipfile.ZIP_STORED) as z:
    for info in outer.infolist():
        z.writestr(info, rebuilt.getvalue() if info.filename == "project.tessaryn" else outer.read(info))
# The same design composited by PIL.
canvas = Image.new("RGB", (1024, 1024), colours["base"])
def blend(box, op):
    x, y, w, h = box
    area = (x, y, x + w, y + h)
    canvas.paste(op(canvas.crop(area)), area)
blend((128, 128, 512, 512), lambda c: ImageChops.multiply(c, Image.new("RGB", c.size, colours["mul"])))
blend((384, 384, 512, 512), lambda c: ImageChops.screen(c, Image.new("RGB", c.size, colours["scr"])))
blend((600, 64, 320, 256), lambda c: Image.blend(c, Image.new("RGB", c.size, colours["half"]), 0.5))
canvas.save(expected, "PNG")
Image.new("RGB", (1024, 1024), (255, 255, 255)).save(white, "PNG")
)",
                    {}, {QString::fromStdString(plain), designed, expected, white});

    // Returns three frames in a fixed order: the design, the reference picture as icon and a white
    // icon. They are passed on in that order below.
    const std::vector<QImage> frames = designReferenceAndBlank(node, designed, expected, white);
    // Fewer frames mean that a call failed on the way, and the indexes below would then reach past
    // the end.
    ASSERT_EQ(frames.size(), 3u);
    expectLikeReference(frames[0], frames[1], frames[2], "design against PIL's composite", "design_icon");
}

// An AppIcon picture with a grown and feathered mask carries a clip chain of two pictures: the
// Showcase shows the soft mask edge and the clipped pictures inside it, as OpenCV and numpy
// composite the same design (a 5 x 5 dilation, the Gaussian of the feather's variance, bilinear
// upscaling).
TEST_F(McpLiveTools, AMaskedPictureAndItsClipChainReachTheShowcase) {
    const QString node = clientNode();
    if (node.isEmpty()) GTEST_SKIP() << kClientMissing;
    const std::string base = root.string();
    const std::string plain = base + "/plain.vireldeck";
    // A project saved by the app provides the archive and manifest that the script fills with its
    // own layers and mask.
    ASSERT_TRUE(QCoro::waitFor(project->saveTo(QString::fromStdString(plain), true)));
    const QString designed = QString::fromStdString(base + "/designed.vireldeck");
    const QString expected = QString::fromStdString(base + "/expected.png");
    const QString white = QString::fromStdString(base + "/white.png");
    // The mask's square covers 16 to 48 of 64 pixels. Expanding by 2 makes it 14 to 50, and at 12
    // icon pixels for each mask pixel, starting at 128, its edges land at 296 and 728 before the
    // blur softens them. "right" is drawn over "top" where they overlap, and the lower left
    // quarter keeps the base colour.
    test::runPython(R"(
import io, json, sys, zipfile
import cv2, numpy as np
from PIL import Image
plain, designed, expected, white = sys.argv[1:]
identity = [1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1]
colours = {"paper": (255, 255, 255), "base": (40, 120, 200), "top": (250, 200, 60), "right": (200, 40, 90)}
def picture(name, box, **extra):
    layer = {"id": name, "name": name, "transform": identity, "bounds": list(box), "type": "image",
             "assetRef": "assets/%s.png" % name, "sourceWidth": 4, "sourceHeight": 4, "fileName": name + ".png"}
    layer.update(extra)
    return layer
plane = np.zeros((64, 64), np.uint8)
plane[16:48, 16:48] = 255
mask = {"assetRef": "masks/base.png", "width": 64, "height": 64, "anchorRect": [0, 0, 4, 4], "isEnabled": True,
        "isInverted": False, "feather": 3, "contractExpand": 2, "smooth": 0}
layers = [picture("paper", (0, 0, 1024, 1024)),
          picture("base", (128, 128, 768, 768), mask=mask),
          picture("top", (0, 0, 1024, 512), clipToBelow=True),
          picture("right", (512, 0, 512, 1024), clipToBelow=True)]
outer = zipfile.ZipFile(plain)
inner = zipfile.ZipFile(io.BytesIO(outer.read("project.tessaryn")))
manifest = json.loads(inner.read("manifest.json"))
page = manifest["pages"][0] if "pages" in manifest else manifest
page["layers"] = layers
page["isBackgroundTransparent"] = False
page["backgroundFill"] = {"type": "solid", "color": 0xFFFFFFFF}
rebuilt = io.BytesIO()
with zipfile.ZipFile(rebuilt, "w", zipfile.ZIP_DEFLATED) as z:
    for info in inner.infolist():
        z.writestr(info.filename, json.dumps(manifest) if info.filename == "manifest.json" else inner.read(info))
    for name, colour in colours.items():
        png = io.BytesIO()
        Image.new("RGB", (4, 4), colour).save(png, "PNG")
        z.writestr("assets/%s.png" % name, png.getvalue())
    png = io.BytesIO()
    Image.fromarray(plane, "L").save(png, "PNG")
    z.writestr("masks/base.png", png.getvalue())
with zipfile.ZipFile(designed, "w", zipfile.ZIP_STORED) as z:
    for info in outer.infolist():
        z.writestr(info, rebuilt.getvalue() if info.filename == "project.tessaryn" else outer.read(info))
# The same design composited here: the refined mask stretched over the picture's box, the base at
# its alpha over a white picture and the clipped pictures at the same alpha over the base.
grown = cv2.dilate(plane, np.ones((5, 5), np.uint8), borderType=cv2.BORDER_REPLICATE)
feathered = cv2.GaussianBlur(grown, (0, 0), 2.0, 2.0, borderType=cv2.BORDER_REPLICATE)
alpha = np.zeros((1024, 1024), np.float64)
alpha[128:896, 128:896] = cv2.resize(feathered, (768, 768), interpolation=cv2.INTER_LINEAR) / 255.0
a = alpha[..., None]
under = 255.0 * (1 - a) + np.array(colours["base"], np.float64) * a
clipped = np.zeros((1024, 1024, 3), np.float64)
covered = np.zeros((1024, 1024, 1), np.float64)
clipped[:512, :] = colours["top"]
clipped[:, 512:] = colours["right"]
covered[:512, :] = 1
covered[:, 512:] = 1
# The clipped pictures at the silhouette's alpha, source-over the masked base.
out = clipped * a * covered + under * (1 - a * covered)
Image.fromarray(np.clip(np.rint(out), 0, 255).astype(np.uint8), "RGB").save(expected, "PNG")
Image.new("RGB", (1024, 1024), (255, 255, 255)).save(white, "PNG")
)",
                    {}, {QString::fromStdString(plain), designed, expected, white});

    // At a mask alpha of 0.5 the red of a "top" pixel shows how the chain is expected to add up.
    // The base over white gives 255 * 0.5 + 40 * 0.5 = 147.5, and the clipped picture at the same
    // alpha over that gives 250 * 0.5 + 147.5 * 0.5, about 199. Applying the mask once to the
    // finished chain would give 252.5.
    const std::vector<QImage> frames = designReferenceAndBlank(node, designed, expected, white);
    ASSERT_EQ(frames.size(), 3u);
    expectLikeReference(frames[0], frames[1], frames[2], "masked design against its composite", "masked_icon");
}

// An AppIcon design of vector layers in nested groups (a star with a gradient, a vector icon with
// a hole, pen strokes, a tapered arrow, a capped path, an oval frame with a dashed border, a
// wreath around a title) reaches the Showcase painted: its render matches the render of the same
// design flattened in process and given as the Showcase's own icon picture.
TEST_F(McpLiveTools, AVectorDesignReachesTheShowcasePainted) {
    const QString node = clientNode();
    if (node.isEmpty()) GTEST_SKIP() << kClientMissing;
    const std::string base = root.string();
    const std::string plain = base + "/plain.vireldeck";
    ASSERT_TRUE(QCoro::waitFor(project->saveTo(QString::fromStdString(plain), true)));
    const QString designed = QString::fromStdString(base + "/vectors.vireldeck");
    // The loop is built to cross itself: at t = 0, 20 and 40 both sines are zero, so the pen
    // passes (150, 630) each time, while t = 10 puts it at (240, 630) once. In the frame group the
    // first child, the oval, is the window and the second is the content seen through it.
    test::runPython(R"(
import io, json, math, sys, zipfile
plain, designed = sys.argv[1:]
identity = [1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1]
def solid(argb): return {"type": "solid", "color": argb}
def layer(name, kind, box, **fields):
    out = {"id": name, "name": name, "transform": identity, "bounds": list(box), "type": kind}
    out.update(fields)
    return out
def group(name, children): return layer(name, "group", (0, 0, 0, 0), children=children)
gradient = {"type": "gradient", "gradientType": "linear", "angle": 1.5708,
            "stops": [{"color": 0xFFFFB020, "position": 0}, {"color": 0xFFE0306A, "position": 1}]}
star = layer("star", "shape", (96, 96, 448, 448), shapeType="star", fillStyle=gradient, starPoints=5,
             starInnerRatio=0.45, starOuterRounding=0.2, strokeStyle=solid(0xFF202040), strokeWidth=8)
icon = layer("icon", "vector_icon", (560, 96, 384, 384), svgPath="M12 2a10 10 0 1 0 0.01 0Z M12 7a5 5 0 1 1 -0.01 0Z",
             viewBoxW=24, viewBoxH=24, fillStyle=solid(0xFF2060D0))
arrow = layer("arrow", "line", (0, 0, 0, 0), startX=120, startY=900, endX=900, endY=620, controlX=420, controlY=560,
              strokeStyle=solid(0xFF108040), strokeWidth=36, endCap="triangle", endCapLength=110, endCapWidth=120, taper=1)
anchors = [{"x": 560, "y": 600}, {"x": 700, "y": 720}, {"x": 860, "y": 700}]
path = layer("path", "path", (0, 0, 0, 0), path={"anchors": anchors, "closed": False},
             strokeStyle=solid(0xFF602080), strokeWidth=14, startCap="dot", endCap="square", startCapLength=40,
             endCapLength=40)
lens = layer("lens", "shape", (600, 780, 300, 200), shapeType="ellipse", fillStyle=solid(0xFF000000))
content = layer("content", "shape", (560, 740, 380, 280), shapeType="rectangle", fillStyle=solid(0xFF10A0A0))
frame = group("frame", [lens, content])
frame.update(isFrame=True, frameBorder={"style": "dashed", "width": 6, "color": 0xFF303030})
def pen(points, **fields):
    out = {"points": points, "fillStyle": solid(0xFFC02060), "strokeWidth": 18, "smoothing": 0.5, "streamline": 0.5,
           "thinning": 0.5, "pressureSensitive": False, "opacity": 1.0, "blendMode": 3, "taperStart": False,
           "taperEnd": False}
    out.update(fields)
    return out
loop = [[150 + 90 * math.sin(t / 20 * math.pi), 630 + 40 * math.sin(t / 10 * math.pi)] for t in range(41)]
drawing = layer("drawing", "drawing", (0, 0, 1024, 1024), strokes=[
    pen(loop, opacity=0.6),
    pen([[60 + 9 * i, 700 + 12 * math.sin(i / 3)] for i in range(21)], fillStyle=gradient, strokeWidth=22,
        taperStart=True, taperEnd=True)])
title = layer("title", "text", (380, 20, 264, 60), content="Best App", fontSize=40, fillStyle=solid(0xFF202020))
wreath = group("wreath", [title])
wreath["laurel"] = {"style": "classic", "leafPairs": 7, "curve": 0.55, "gap": 0.25, "heightScale": 1.25,
                    "color": 0xFF8A6A1F}
layers = [group("outer", [group("inner", [star, icon, drawing]), arrow, path, frame, wreath])]
outer = zipfile.ZipFile(plain)
inner = zipfile.ZipFile(io.BytesIO(outer.read("project.tessaryn")))
manifest = json.loads(inner.read("manifest.json"))
page = manifest["pages"][0] if "pages" in manifest else manifest
page["layers"] = layers
page["isBackgroundTransparent"] = False
page["backgroundFill"] = solid(0xFFFFFFFF)
rebuilt = io.BytesIO()
with zipfile.ZipFile(rebuilt, "w", zipfile.ZIP_DEFLATED) as z:
    for info in inner.infolist():
        z.writestr(info.filename, json.dumps(manifest) if info.filename == "manifest.json" else inner.read(info))
with zipfile.ZipFile(designed, "w", zipfile.ZIP_STORED) as z:
    for info in outer.infolist():
        z.writestr(info, rebuilt.getvalue() if info.filename == "project.tessaryn" else outer.read(info))
)",
                    {}, {QString::fromStdString(plain), designed});

    // Returns the last frame of a run. An empty list becomes a null image instead of a call to
    // back() on an empty vector, which would be undefined.
    const auto frameOf = [&](const Json& calls) {
        const std::vector<QImage> frames = renderedThroughClient(node, calls);
        return frames.empty() ? QImage() : frames.back();
    };
    // These calls leave the design open in this process, and the flattening below reads it from
    // the container. The calls that follow then only swap the icon picture in the same project.
    const QImage design = frameOf(Json::array({call("open_project", Json{{"path", designed.toStdString()}}),
                                               call("set_showcase_timeline", stillTimeline()),
                                               call("render_appicon_showcase", Json{{"timeMs", 0}})}));
    ASSERT_FALSE(design.isNull());

    // The same design flattened here, outside the Showcase, and given to it as a picture.
    const EditorDocumentState document = container->read(editorDocumentProvider);
    // One top-level layer, the group "outer", so the nesting arrived intact and was not flattened
    // on loading.
    ASSERT_EQ(document.layers.size(), 1u);
    // Flattens the design without the 3D scene. Comparing the two renders afterwards shows that
    // the Showcase uses the same picture; whether the picture itself is right is left to the pixel
    // checks below.
    const QImage flat = QCoro::waitFor(AppIconExportService().renderComposite(document, 1024, AppIconVariant::light));
    // The flattened picture is transparent where nothing is drawn. The pixel checks need definite
    // colours, so they read a copy laid on white, while the picture given to the Showcase keeps
    // its alpha.
    QImage flatOnWhite(flat.size(), QImage::Format_RGB32);
    flatOnWhite.fill(Qt::white);
    {
        // The block ends the painter before the image is read or saved; a painter that is still
        // active holds on to the image.
        QPainter painter(&flatOnWhite);
        painter.drawImage(0, 0, flat);
    }
    const QString expected = QString::fromStdString(base + "/vectors_expected.png");
    ASSERT_TRUE(flat.save(expected)) << "the composite keeps its transparency, as the Showcase's own is";
    // Ink where each vector layer lies in the flattened design: the star's gradient, the icon's
    // blue and its hole, the path's purple cap, the frame's content within its oval.
    EXPECT_GT(qRed(flatOnWhite.pixel(320, 320)), 200);
    // The icon's 24 units span 384 pixels, 16 each, around the centre (752, 288). The outer circle
    // has a radius of 160 pixels and the hole one of 80.
    EXPECT_EQ(flatOnWhite.pixel(752, 288), qRgb(255, 255, 255)) << "the icon's hole";
    // 148 pixels above the centre, so between the hole and the outer edge, where the plain blue
    // must show exactly.
    EXPECT_EQ(flatOnWhite.pixel(752, 140), qRgb(0x20, 0x60, 0xD0));
    EXPECT_EQ(flatOnWhite.pixel(560, 600), qRgb(0x60, 0x20, 0x80));
    EXPECT_EQ(flatOnWhite.pixel(750, 880), qRgb(0x10, 0xA0, 0xA0)) << "the content inside the oval";
    // This point lies inside the content's box, which starts at (560, 740), but outside the oval.
    // White here means that the frame really cuts its content.
    EXPECT_EQ(flatOnWhite.pixel(570, 750), qRgb(255, 255, 255)) << "the content outside the oval";
    // The pen loop at 0.6 is one flat tint, also where it crosses itself at (150, 630); the wreath
    // lies on both sides of its text box, none of it inside.
    const QRgb tint = flatOnWhite.pixel(150, 630);
    // Red 192 at 0.6 over white is 0.6 * 192 + 0.4 * 255 = 217.2. If the stroke covered itself a
    // second time at the crossing, the result would be about 202, far outside the tolerance of 2.
    EXPECT_NEAR(qRed(tint), 0xC0 * 0.6 + 255 * 0.4, 2);
    EXPECT_NEAR(qBlue(tint), 0x60 * 0.6 + 255 * 0.4, 2);
    EXPECT_EQ(flatOnWhite.pixel(240, 630), tint) << "the same tint where the loop does not cross";
    // Counts pixels of exactly the wreath's colour in a column range, so the blended pixels at the
    // leaf edges are left out. The rows stop at 96, where the boxes of the star and the icon
    // begin.
    const auto wreathInk = [&flatOnWhite](int from, int to) {
        int count = 0;
        for (int y = 0; y < 96; ++y)
            for (int x = from; x < to; ++x) count += flatOnWhite.pixel(x, y) == qRgb(0x8A, 0x6A, 0x1F);
        return count;
    };
    // The title's box runs from 380 to 644. The two ranges are the 100 pixels to its left and
    // right, and the range between them must hold no wreath colour at all.
    EXPECT_GT(wreathInk(280, 380), 300);
    EXPECT_NEAR(wreathInk(280, 380), wreathInk(644, 744), 20) << "the branches mirror each other";
    EXPECT_EQ(wreathInk(380, 644), 0);
    test::keepForLook(flatOnWhite, "vector_design_flat");
    // Gives the flattened picture to the Showcase as its own icon. The time, the camera key and
    // the scene are those of the design's render, so what remains to compare is the icon.
    const QImage reference = frameOf(Json::array({call("set_showcase_timeline", stillTimeline(expected)),
                                                  call("render_appicon_showcase", Json{{"timeMs", 0}})}));
    const QString whitePath = QString::fromStdString(base + "/white.png");
    QImage white(1024, 1024, QImage::Format_RGB32);
    white.fill(Qt::white);
    ASSERT_TRUE(white.save(whitePath));
    const QImage blank = frameOf(Json::array({call("set_showcase_timeline", stillTimeline(whitePath)),
                                              call("render_appicon_showcase", Json{{"timeMs", 0}})}));
    expectLikeReference(design, reference, blank, "vector design against its flattened picture", "vector_design");
}

// An AppIcon design whose layers are bent: a picture on two perspective planes, a picture in the
// arc warp, a picture liquified by the older field form, and a puppet-warped shape. The flattened
// design's planes match OpenCV's affine warp of the same picture (both planes are parallelograms,
// so each is one affine map), and the Showcase's render matches the render of the flattened design.
TEST_F(McpLiveTools, BentLayersReachTheShowcaseAsOpenCvWarpsThem) {
    const QString node = clientNode();
    if (node.isEmpty()) GTEST_SKIP() << kClientMissing;
    const std::string base = root.string();
    const std::string plain = base + "/plain.vireldeck";
    ASSERT_TRUE(QCoro::waitFor(project->saveTo(QString::fromStdString(plain), true)));
    const QString designed = QString::fromStdString(base + "/bent.vireldeck");
    const QString planesReference = QString::fromStdString(base + "/planes_reference.png");
    const QString planesMask = QString::fromStdString(base + "/planes_mask.png");
    // In the picture red equals x and green equals y, so a shift shows directly as a level. Three
    // corners fix an affine map, and the fourth corner must fit it: here both moved planes are
    // parallelograms, (0.5, -0.1) along two sides of the first and (0.5, 0.15) along two of the
    // second. Moving a single pin would break that and make the reference wrong. The 0.5 terms
    // convert between pixel centres and pixel corners.
    test::runPython(R"(
import io, json, struct, sys, zipfile
import cv2, numpy as np
from PIL import Image
plain, designed, reference, inside = sys.argv[1:]
identity = [1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1]
def layer(name, kind, box, **fields):
    out = {"id": name, "name": name, "transform": identity, "bounds": list(box), "type": kind}
    out.update(fields)
    return out
def picture(name, box, **fields):
    return layer(name, "image", box, assetRef="assets/%s.png" % name, sourceWidth=256, sourceHeight=256,
                 fileName=name + ".png", **fields)
# A smooth picture (gradients and soft rings), so bilinear sampling on both sides is comparable.
yy, xx = np.mgrid[0:256, 0:256].astype(np.float64)
ring = 127.5 + 127.5 * np.sin(np.hypot(xx - 100, yy - 150) / 12)
art = np.dstack([xx, yy, ring]).clip(0, 255).astype(np.uint8)
rest = [(0, 0), (0.5, 0), (1, 0), (0, 1), (0.5, 1), (1, 1)]
moved = [(0, 0.1), (0.5, 0), (1, 0.15), (0.05, 1), (0.55, 0.9), (1.05, 1.05)]
planes = [[0, 1, 4, 3], [1, 2, 5, 4]]
flat = lambda points: [c for p in points for c in p]
box = (64, 64, 400, 400)
layers = [picture("planes", box, perspectiveWarp={"rest": flat(rest), "pins": flat(moved), "planes": planes}),
          picture("arc", (560, 96, 400, 300), warp=["arc", 0.5, 0, 0, False]),
          picture("liquified", (64, 560, 400, 400),
                  liquify={"assetRef": "liquify/liquified.field", "gridW": 2, "gridH": 2, "anchorRect": [0, 0, 256, 256]}),
          layer("puppet", "shape", (560, 560, 400, 400), shapeType="rectangle",
                fillStyle={"type": "solid", "color": 0xFFC8285A},
                puppet=["rigid", "normal", 0, [0.2, 0.5, 0.2, 0.5, 0, 0, 0, 0.8, 0.5, 0.8, 0.25, 0, 0, 0],
                        [4, 0, 0, 1, 0, 1, 1, 0, 1]])]
outer = zipfile.ZipFile(plain)
inner = zipfile.ZipFile(io.BytesIO(outer.read("project.tessaryn")))
manifest = json.loads(inner.read("manifest.json"))
page = manifest["pages"][0] if "pages" in manifest else manifest
page["layers"] = layers
page["isBackgroundTransparent"] = False
page["backgroundFill"] = {"type": "solid", "color": 0xFFFFFFFF}
rebuilt = io.BytesIO()
with zipfile.ZipFile(rebuilt, "w", zipfile.ZIP_DEFLATED) as z:
    for info in inner.infolist():
        z.writestr(info.filename, json.dumps(manifest) if info.filename == "manifest.json" else inner.read(info))
    for name in ("planes", "arc", "liquified"):
        png = io.BytesIO()
        Image.fromarray(art, "RGB").save(png, "PNG")
        z.writestr("assets/%s.png" % name, png.getvalue())
    # The middle of the picture pushed 40 pixels right (the older field's cells, all alike).
    z.writestr("liquify/liquified.field", struct.pack("<8f", 40, 0, 40, 0, 40, 0, 40, 0))
with zipfile.ZipFile(designed, "w", zipfile.ZIP_STORED) as z:
    for info in outer.infolist():
        z.writestr(info, rebuilt.getvalue() if info.filename == "project.tessaryn" else outer.read(info))
# The planes as OpenCV warps them: each plane's picture half by its own affine map, picture pixels
# (centres at +0.5) to icon pixels, over white; and where the planes' inside lies, 3 pixels in.
left, top, width, height = box
scale = 256 / width
out = np.full((1024, 1024, 3), 255.0)
covered = np.zeros((1024, 1024), np.uint8)
for plane in planes:
    corners = [plane[0], plane[1], plane[3]]
    src = np.float32([[rest[i][0] * width * scale, rest[i][1] * height * scale] for i in corners])
    dst = np.float32([[left + moved[i][0] * width, top + moved[i][1] * height] for i in corners])
    m = cv2.getAffineTransform(src, dst).astype(np.float64)
    m[:, 2] += m[:, :2] @ np.array([0.5, 0.5]) - 0.5
    warped = cv2.warpAffine(art, m, (1024, 1024), flags=cv2.INTER_LINEAR, borderMode=cv2.BORDER_REPLICATE)
    quad = np.float32([[left + moved[i][0] * width - 0.5, top + moved[i][1] * height - 0.5] for i in plane])
    mask = np.zeros((1024, 1024), np.uint8)
    cv2.fillConvexPoly(mask, np.round(quad * 16).astype(np.int32), 255, cv2.LINE_8, 4)
    out[mask > 0] = warped[mask > 0]
    covered = np.maximum(covered, cv2.erode(mask, np.ones((7, 7), np.uint8)))
Image.fromarray(np.clip(np.rint(out), 0, 255).astype(np.uint8), "RGB").save(reference, "PNG")
Image.fromarray(covered, "L").save(inside, "PNG")
)",
                    {}, {QString::fromStdString(plain), designed, planesReference, planesMask});

    const auto frameOf = [&](const Json& calls) {
        const std::vector<QImage> frames = renderedThroughClient(node, calls);
        return frames.empty() ? QImage() : frames.back();
    };
    const QImage design = frameOf(Json::array({call("open_project", Json{{"path", designed.toStdString()}}),
                                               call("set_showcase_timeline", stillTimeline()),
                                               call("render_appicon_showcase", Json{{"timeMs", 0}})}));
    ASSERT_FALSE(design.isNull());

    const EditorDocumentState document = container->read(editorDocumentProvider);
    // The four bent layers, all at the top level. A layer that failed to load would otherwise show
    // up only as a puzzling difference in colour.
    ASSERT_EQ(document.layers.size(), 4u);
    const QImage flat = QCoro::waitFor(AppIconExportService().renderComposite(document, 1024, AppIconVariant::light));
    QImage flatOnWhite(flat.size(), QImage::Format_RGB32);
    flatOnWhite.fill(Qt::white);
    {
        QPainter painter(&flatOnWhite);
        painter.drawImage(0, 0, flat);
    }
    test::keepForLook(flatOnWhite, "bent_flat");

    // The planes inside their outline: within 3 levels of OpenCV on every channel.
    const QImage opencv = QImage(planesReference).convertToFormat(QImage::Format_RGB32);
    // The mask is white where the planes are compared. It is eroded by a 7 x 7 square, which takes
    // three pixels off each edge, because the two programs smooth their outlines differently.
    const QImage inside = QImage(planesMask).convertToFormat(QImage::Format_Grayscale8);
    int worst = 0;
    int64_t compared = 0;
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 1024; ++x) {
            if (qGray(inside.pixel(x, y)) == 0) continue;
            const QRgb a = flatOnWhite.pixel(x, y), b = opencv.pixel(x, y);
            // Keeps one worst value over all channels and pixels, so a single pixel that is off by
            // more than the limit fails the test.
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
            ++compared;
        }
    std::printf("planes against OpenCV: %lld pixels compared, largest difference %d\n",
                static_cast<long long>(compared), worst);
    // Guards against an empty or tiny mask, for which worst would stay 0. The two planes cover
    // about 143,600 pixels before their edges are removed.
    EXPECT_GT(compared, 100000);
    EXPECT_LE(worst, 3);

    // Each bend shows: the arc rises above its box, the liquified middle moved right (the picture's
    // red grows with x), the dragged pin lifted the shape's right side above its box.
    EXPECT_NE(flatOnWhite.pixel(760, 70), qRgb(255, 255, 255)) << "the arc's raised top";
    // The middle of the box shows column 128 of 256 when nothing is bent, so its red would be
    // about 128. Pushing the picture 40 pixels to the right brings a column from further left
    // here, and red falls by about one level for each pixel.
    EXPECT_LT(qRed(flatOnWhite.pixel(64 + 200, 560 + 200)), 128 - 40) << "the liquified middle";
    // The shape's box starts at 560, so this point is 60 pixels above it. The second pin was
    // dragged from 0.5 to 0.25 of the height, which is 100 pixels up, and the body follows it
    // there in its plain colour.
    EXPECT_EQ(flatOnWhite.pixel(840, 500), qRgb(0xC8, 0x28, 0x5A)) << "the puppet's lifted side";

    // The flattened design with its transparency is what the Showcase gets, not the copy on white,
    // which was made for reading pixels.
    const QString expected = QString::fromStdString(base + "/bent_expected.png");
    ASSERT_TRUE(flat.save(expected));
    const QImage reference = frameOf(Json::array({call("set_showcase_timeline", stillTimeline(expected)),
                                                  call("render_appicon_showcase", Json{{"timeMs", 0}})}));
    const QString whitePath = QString::fromStdString(base + "/white.png");
    QImage white(1024, 1024, QImage::Format_RGB32);
    white.fill(Qt::white);
    ASSERT_TRUE(white.save(whitePath));
    const QImage blank = frameOf(Json::array({call("set_showcase_timeline", stillTimeline(whitePath)),
                                              call("render_appicon_showcase", Json{{"timeMs", 0}})}));
    expectLikeReference(design, reference, blank, "bent design against its flattened picture", "bent_design");
}

// The effects of an AppIcon design reach the Showcase painted. A drop shadow and an outer glow
// match OpenCV's Gaussian composite of the same design; a design whose shapes carry every effect
// of this renderer (a hollow one among them) matches its own flattened picture.
TEST_F(McpLiveTools, ADesignsLayerEffectsReachTheShowcase) {
    const QString node = clientNode();
    if (node.isEmpty()) GTEST_SKIP() << kClientMissing;
    const std::string base = root.string();
    const std::string plain = base + "/plain.vireldeck";
    ASSERT_TRUE(QCoro::waitFor(project->saveTo(QString::fromStdString(plain), true)));
    // The reference in the script repeats these numbers by hand: blur 16 as the Gaussian's sigma,
    // opacity 0.6, and the offset of 24 as a silhouette that starts at 184 instead of 160. A
    // change here has to be made there too.
    DropShadowEffect shadow;
    shadow.id = "shadow";
    shadow.fillStyle = SolidFill{0xFF000000u};
    shadow.opacity = 0.6;
    shadow.blur = 16;
    shadow.offset = {0, 24};
    // No opacity is set, and the reference draws the glow at full strength, so the simple
    // comparison also depends on the effect's default.
    OuterGlowEffect glow;
    glow.id = "glow";
    glow.fillStyle = SolidFill{0xFFFFB020u};
    glow.blur = 20;
    InnerShadowEffect inner;
    inner.id = "inner";
    inner.blur = 10;
    inner.offset = {0, 12};
    ColorOverlayEffect overlay;
    overlay.id = "overlay";
    // No angle is given. The two overlay checks below expect the red first stop at the foot of the
    // shape and the blue last stop at its top.
    overlay.fillStyle = GradientFill{.type = GradientType::linear, .stops = {{0xFFFF4060u, 0}, {0xFF4060FFu, 1}}};
    SatinEffect satin;
    satin.id = "satin";
    satin.opacity = 0.8;
    satin.distance = 30;
    satin.size = 24;
    // Used together with the shadow on the shape that has a fill opacity of 0. Black at 0.6 over
    // white leaves 102, and multiplying by the tint's red of 64 gives 102 * 64 / 255 = 25.6, which
    // is the 26 expected for the hollow shape.
    ColorOverlayEffect tint;
    tint.id = "tint";
    tint.blendMode = BlendMode::multiply;
    tint.fillStyle = SolidFill{0xFF40C060u};
    const ExtrudeEffect extrude("extrude", true, 1, BlendMode::srcOver, SolidFill{0xFF14285Au}, 40, 45, 0.6);
    // Writes the effects with the app's own toJson, so the script puts them into the manifest in
    // the form the app reads and needs no knowledge of their fields.
    const auto json = [](std::vector<LayerEffect> effects) {
        Json list = Json::array();
        for (const LayerEffect& effect : effects) list.push_back(effect.toJson());
        return QString::fromStdString(list.dump());
    };
    const QString simple = QString::fromStdString(base + "/simple.vireldeck");
    const QString simpleExpected = QString::fromStdString(base + "/simple_expected.png");
    const QString all = QString::fromStdString(base + "/all_effects.vireldeck");
    const QString white = QString::fromStdString(base + "/white.png");
    // Writes two designs. The simple one gets an independent reference: OpenCV blurs each
    // silhouette, and "over" stacks shadow, body, glow and body in drawing order. It keeps colour
    // multiplied by alpha, so the result is divided by the coverage before saving, with a tiny
    // floor against division by zero. The other design has seven shapes with one effect each,
    // apart from the hollow one, which has two.
    test::runPython(R"(
import io, json, sys, zipfile
import cv2, numpy as np
from PIL import Image
plain, simple, expected, everything, white, shadow, glow, inner, overlay, satin, extrude, hollow = sys.argv[1:]
identity = [1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1]
def solid(argb): return {"type": "solid", "color": argb}
def shape(name, box, colour, effects, kind="rectangle", **extra):
    layer = {"id": name, "name": name, "transform": identity, "bounds": list(box), "type": "shape",
             "shapeType": kind, "fillStyle": solid(colour), "effects": json.loads(effects)}
    layer.update(extra)
    return layer
def write(path, layers):
    outer = zipfile.ZipFile(plain)
    inner = zipfile.ZipFile(io.BytesIO(outer.read("project.tessaryn")))
    manifest = json.loads(inner.read("manifest.json"))
    page = manifest["pages"][0] if "pages" in manifest else manifest
    page["layers"] = layers
    page["isBackgroundTransparent"] = False
    page["backgroundFill"] = solid(0xFFFFFFFF)
    rebuilt = io.BytesIO()
    with zipfile.ZipFile(rebuilt, "w", zipfile.ZIP_DEFLATED) as z:
        for info in inner.infolist():
            z.writestr(info.filename, json.dumps(manifest) if info.filename == "manifest.json" else inner.read(info))
    with zipfile.ZipFile(path, "w", zipfile.ZIP_STORED) as z:
        for info in outer.infolist():
            z.writestr(info, rebuilt.getvalue() if info.filename == "project.tessaryn" else outer.read(info))
write(simple, [shape("a", (160, 160, 320, 320), 0xFF2878C8, shadow), shape("b", (560, 560, 320, 320), 0xFFC83C5A, glow)])
# The same composite, transparent around the shapes as the Showcase's own icon is: each
# silhouette blurred by OpenCV at the effect's sigma, tinted and offset, the bodies over them.
def silhouette(x, y, w, h):
    plane = np.zeros((1024, 1024), np.float64)
    plane[y:y + h, x:x + w] = 1
    return plane
colour = np.zeros((1024, 1024, 3), np.float64)
cover = np.zeros((1024, 1024, 1), np.float64)
def over(rgb, alpha):
    global colour, cover
    a = alpha[..., None]
    colour = np.array(rgb, np.float64) * a + colour * (1 - a)
    cover = a + cover * (1 - a)
over((0, 0, 0), 0.6 * cv2.GaussianBlur(silhouette(160, 184, 320, 320), (0, 0), 16, 16, borderType=cv2.BORDER_CONSTANT))
over((40, 120, 200), silhouette(160, 160, 320, 320))
over((255, 176, 32), cv2.GaussianBlur(silhouette(560, 560, 320, 320), (0, 0), 20, 20, borderType=cv2.BORDER_CONSTANT))
over((200, 60, 90), silhouette(560, 560, 320, 320))
straight = np.where(cover > 0, colour / np.maximum(cover, 1e-9), 0)
rgba = np.concatenate([straight, cover * 255], axis=2)
Image.fromarray(np.clip(np.rint(rgba), 0, 255).astype(np.uint8), "RGBA").save(expected, "PNG")
write(everything, [shape("shadowed", (60, 40, 240, 240), 0xFF2878C8, shadow),
                   shape("glowing", (400, 60, 240, 200), 0xFFC83C5A, glow, kind="ellipse"),
                   shape("inner", (720, 60, 240, 240), 0xFFF0F0F0, inner),
                   shape("overlaid", (60, 400, 240, 240), 0xFF808080, overlay),
                   shape("satin", (400, 400, 240, 240), 0xFF30A0F0, satin),
                   shape("extruded", (700, 380, 220, 220), 0xFF50B0FF, extrude),
                   shape("hollow", (380, 720, 280, 240), 0xFFFF0000, hollow, fillOpacity=0)])
Image.new("RGB", (1024, 1024), (255, 255, 255)).save(white, "PNG")
)",
                    {},
                    {QString::fromStdString(plain), simple, simpleExpected, all, white, json({shadow}), json({glow}),
                     json({inner}), json({overlay}), json({satin}), json({extrude}), json({shadow, tint})});

    // Nine calls with three renders among them, so three frames come back: the simple design, its
    // OpenCV reference and the design with the other effects. Setting timelines changes the
    // project, hence the save before the next design is opened.
    const std::vector<QImage> first =
        renderedThroughClient(node, Json::array({call("open_project", Json{{"path", simple.toStdString()}}),
                                                 call("set_showcase_timeline", stillTimeline()),
                                                 call("render_appicon_showcase", Json{{"timeMs", 0}}),
                                                 call("set_showcase_timeline", stillTimeline(simpleExpected)),
                                                 call("render_appicon_showcase", Json{{"timeMs", 0}}),
                                                 call("save_project", Json::object()),
                                                 call("open_project", Json{{"path", all.toStdString()}}),
                                                 call("set_showcase_timeline", stillTimeline()),
                                                 call("render_appicon_showcase", Json{{"timeMs", 0}})}));
    ASSERT_EQ(first.size(), 3u);

    // The design with every effect flattened here, outside the Showcase, and given to it as a picture.
    const EditorDocumentState document = container->read(editorDocumentProvider);
    // The last open left the seven-shape design in the container, and this is the one flattened
    // here. The simple design needs no flattening, as its reference comes from OpenCV.
    ASSERT_EQ(document.layers.size(), 7u);
    const QImage flat = QCoro::waitFor(AppIconExportService().renderComposite(document, 1024, AppIconVariant::light));
    QImage flatOnWhite(flat.size(), QImage::Format_RGB32);
    flatOnWhite.fill(Qt::white);
    {
        QPainter painter(&flatOnWhite);
        painter.drawImage(0, 0, flat);
    }
    const QString expected = QString::fromStdString(base + "/all_effects_expected.png");
    ASSERT_TRUE(flat.save(expected));
    // Each effect where it paints in the flattened design.
    EXPECT_LT(qRed(flatOnWhite.pixel(180, 300)), 200) << "the shadow below the first shape";
    // The ellipse's top is at y = 60, so this point lies 8 pixels above it, outside the body. On
    // plain white red and blue would be equal.
    EXPECT_GT(qRed(flatOnWhite.pixel(520, 52)), qBlue(flatOnWhite.pixel(520, 52)) + 40) << "the orange glow";
    // The shape starts at y = 60 and its own grey is 240. The shadow is offset 12 downwards, so it
    // darkens the band inside the upper edge.
    EXPECT_LT(qRed(flatOnWhite.pixel(840, 66)), 200) << "the inner shadow along the top edge";
    EXPECT_GT(qRed(flatOnWhite.pixel(180, 630)), qBlue(flatOnWhite.pixel(180, 630))) << "the overlay's red end";
    EXPECT_GT(qBlue(flatOnWhite.pixel(180, 410)), qRed(flatOnWhite.pixel(180, 410))) << "the overlay's blue end";
    // A satin that did nothing, or an even tint, would leave the centre and a point near the
    // corner with the same colour.
    EXPECT_NE(flatOnWhite.pixel(520, 520), flatOnWhite.pixel(410, 410)) << "the satin's sheen";
    // The shape ends at (920, 600), so this point is 5 pixels beyond its corner. White has a blue
    // of 255 there, and the extruded side's colour has 90.
    EXPECT_LT(qBlue(flatOnWhite.pixel(925, 605)), 150) << "the extrude beyond the corner";
    // Hollow: no body, so its shadow (black at 0.6) shows within it, multiplied by the green tint.
    EXPECT_NEAR(qRed(flatOnWhite.pixel(520, 840)), 26, 2) << "the hollow shape";
    const std::vector<QImage> second =
        renderedThroughClient(node, Json::array({call("set_showcase_timeline", stillTimeline(expected)),
                                                 call("render_appicon_showcase", Json{{"timeMs", 0}}),
                                                 call("set_showcase_timeline", stillTimeline(white)),
                                                 call("render_appicon_showcase", Json{{"timeMs", 0}})}));
    ASSERT_EQ(second.size(), 2u);
    // The white icon's frame from the second run serves both comparisons, since it does not depend
    // on the design.
    expectLikeReference(first[0], first[1], second[1], "shadow and glow against OpenCV's composite", "effects_simple");
    expectLikeReference(first[2], second[0], second[1], "every effect against the flattened design", "effects_all");
    test::keepForLook(flatOnWhite, "effects_all_flat");
}

// A design whose picture is graded (hue 90, curves and the "polaroid" look) and whose second
// picture lies under a half-masked black-and-white adjustment layer reaches the Showcase graded:
// the flattened design matches a numpy grade of the same pixels (hue rotation, the curve's table,
// the look's cube read as documented) within 3 levels, and the Showcase's render of the design
// matches its render of that flattened picture (at most 100 pixels beyond 6 levels).
TEST_F(McpLiveTools, GradedPicturesAndAnAdjustmentLayerReachTheShowcase) {
    const QString node = clientNode();
    if (node.isEmpty()) GTEST_SKIP() << kClientMissing;
    const std::string base = root.string();
    const std::string plain = base + "/plain.vireldeck";
    ASSERT_TRUE(QCoro::waitFor(project->saveTo(QString::fromStdString(plain), true)));
    const QString designed = QString::fromStdString(base + "/graded.vireldeck");
    // The mask is white on its left half and spans the whole icon, so the adjustment works where x
    // is below 512. It lies between the two pictures in the list and so changes "bottom", which is
    // below it, but not "top". The eight weights are zero, which leaves plain luma.
    test::runPython(R"(
import io, json, sys, zipfile
import numpy as np
from PIL import Image
plain, designed = sys.argv[1:]
identity = [1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1]
stripes = [(220, 60, 40), (40, 170, 90), (60, 80, 220), (230, 200, 70)]
top = np.zeros((64, 64, 3), np.uint8)
for i, colour in enumerate(stripes): top[:, 16 * i:16 * (i + 1)] = colour
bottom = np.zeros((64, 64, 3), np.uint8)
bottom[..., 0] = np.arange(64)[None, :] * 4
bottom[..., 1] = 120
bottom[..., 2] = 255 - np.arange(64)[:, None] * 4
def picture(name, box, **extra):
    layer = {"id": name, "name": name, "transform": identity, "bounds": list(box), "type": "image",
             "assetRef": "assets/%s.png" % name, "sourceWidth": 64, "sourceHeight": 64, "fileName": name + ".png"}
    layer.update(extra)
    return layer
grade = {"hueShift": 90, "toneCurves": {"rgb": [[0, 0.1], [1, 0.9]]}, "lutId": "polaroid"}
half = np.zeros((64, 64), np.uint8)
half[:, :32] = 255
mask = {"assetRef": "masks/bw.png", "width": 64, "height": 64, "anchorRect": [0, 0, 1024, 1024], "isEnabled": True,
        "isInverted": False, "feather": 0, "contractExpand": 0, "smooth": 0}
bw = {"id": "bw", "name": "bw", "transform": identity, "bounds": [0, 0, 0, 0], "type": "adjustment",
      "kind": "blackAndWhite", "adjustments": {"blackWhite": {"w": [0] * 8, "amount": 1}}, "mask": mask}
layers = [picture("bottom", (0, 512, 1024, 512)), bw, picture("top", (0, 0, 1024, 512), adjustments=grade)]
outer = zipfile.ZipFile(plain)
inner = zipfile.ZipFile(io.BytesIO(outer.read("project.tessaryn")))
manifest = json.loads(inner.read("manifest.json"))
page = manifest["pages"][0] if "pages" in manifest else manifest
page["layers"] = layers
page["isBackgroundTransparent"] = False
page["backgroundFill"] = {"type": "solid", "color": 0xFFFFFFFF}
rebuilt = io.BytesIO()
with zipfile.ZipFile(rebuilt, "w", zipfile.ZIP_DEFLATED) as z:
    for info in inner.infolist():
        z.writestr(info.filename, json.dumps(manifest) if info.filename == "manifest.json" else inner.read(info))
    for name, pixels in (("top", top), ("bottom", bottom)):
        png = io.BytesIO()
        Image.fromarray(pixels, "RGB").save(png, "PNG")
        z.writestr("assets/%s.png" % name, png.getvalue())
    png = io.BytesIO()
    Image.fromarray(half, "L").save(png, "PNG")
    z.writestr("masks/bw.png", png.getvalue())
with zipfile.ZipFile(designed, "w", zipfile.ZIP_STORED) as z:
    for info in outer.infolist():
        z.writestr(info, rebuilt.getvalue() if info.filename == "project.tessaryn" else outer.read(info))
)",
                    {}, {QString::fromStdString(plain), designed});

    const auto frameOf = [&](const Json& calls) {
        const std::vector<QImage> frames = renderedThroughClient(node, calls);
        return frames.empty() ? QImage() : frames.back();
    };
    const QImage design = frameOf(Json::array({call("open_project", Json{{"path", designed.toStdString()}}),
                                               call("set_showcase_timeline", stillTimeline()),
                                               call("render_appicon_showcase", Json{{"timeMs", 0}})}));
    ASSERT_FALSE(design.isNull());

    const EditorDocumentState document = container->read(editorDocumentProvider);
    // Two pictures and the adjustment layer, which counts as a layer of its own.
    ASSERT_EQ(document.layers.size(), 3u);
    const QImage flat = QCoro::waitFor(AppIconExportService().renderComposite(document, 1024, AppIconVariant::light));
    const QString expected = QString::fromStdString(base + "/graded_expected.png");
    ASSERT_TRUE(flat.save(expected));
    // Traces the grade for one stripe. (220, 60, 40) turned by 90 degrees of hue becomes about
    // (40, 121, 0), where the negative blue is clipped. The curve maps v to 25.5 + 0.8 v, giving
    // about (58, 122, 26), and the look's table is then read between its eight nearest entries.
    // Each stripe is 256 pixels wide and sampled at its middle, away from the blended borders. The
    // script prints three numbers: worst difference, greyness on the left, colour on the right.
    const std::string verdict = test::runPython(R"(
import sys
import numpy as np
from PIL import Image
flat_path, lut_path = sys.argv[1:]
flat = np.asarray(Image.open(flat_path).convert("RGB"), np.float64)
cube = np.asarray(Image.open(lut_path).convert("RGB"), np.float64) / 255.0
def hue90(c):
    cos, sin = np.cos(np.pi / 2), np.sin(np.pi / 2)
    m = np.array([[0.213 + 0.787 * cos - 0.213 * sin, 0.715 - 0.715 * cos - 0.715 * sin, 0.072 - 0.072 * cos + 0.928 * sin],
                  [0.213 - 0.213 * cos + 0.143 * sin, 0.715 + 0.285 * cos + 0.140 * sin, 0.072 - 0.072 * cos - 0.283 * sin],
                  [0.213 - 0.213 * cos - 0.787 * sin, 0.715 - 0.715 * cos + 0.715 * sin, 0.072 + 0.928 * cos + 0.072 * sin]])
    return np.clip(m @ c, 0, 1)
table = np.rint(25.5 + 0.8 * np.arange(256)) / 255.0
def curve(v):
    p = v * 255; lo = min(int(p), 254); t = p - lo
    return table[lo] + (table[lo + 1] - table[lo]) * t
def look(c):
    # 64 levels, 8 tiles a row: the tile of blue b at (b % 8, b // 8), red along x, green along y.
    p = np.clip(c, 0, 1) * 63; lo = np.minimum(p.astype(int), 62); t = p - lo
    out = np.zeros(3)
    for dr in (0, 1):
        for dg in (0, 1):
            for db in (0, 1):
                w = (t[0] if dr else 1 - t[0]) * (t[1] if dg else 1 - t[1]) * (t[2] if db else 1 - t[2])
                r, g, b = lo[0] + dr, lo[1] + dg, lo[2] + db
                out += w * cube[(b // 8) * 64 + g, (b % 8) * 64 + r]
    return out
worst = 0
for i, colour in enumerate([(220, 60, 40), (40, 170, 90), (60, 80, 220), (230, 200, 70)]):
    c = hue90(np.array(colour, np.float64) / 255.0)
    graded = np.rint(look(np.array([curve(v) for v in c])) * 255)
    worst = max(worst, int(np.abs(flat[256, 128 + 256 * i] - graded).max()))
# Under the mask's left half the bottom picture is grey (Rec. 709 luma); right of it, its own colours.
left, right = flat[768, 128], flat[768, 896]
grey = int(abs(left[0] - left[1]) + abs(left[1] - left[2]))
colour = int(abs(right[0] - right[2]))
print(worst, grey, colour)
)",
                                                {}, {expected, test::assetsDir() + "/luts/instant_film.png"});
    const QStringList figures = QString::fromStdString(verdict).split(' ', Qt::SkipEmptyParts);
    // Checked before the numbers are used, so a script that stopped with another output fails here
    // and shows what it printed.
    ASSERT_EQ(figures.size(), 3) << verdict;
    EXPECT_LE(figures[0].toInt(), 3) << "the graded stripes against numpy";
    EXPECT_LE(figures[1].toInt(), 2) << "grey under the mask";
    // The right sample must keep its colour: at (896, 768) the picture has a red of about 224 and
    // a blue of about 127, some 97 apart. Without this check, a mask that was ignored would still
    // pass the test for grey.
    EXPECT_GT(figures[2].toInt(), 60) << "colour beside the mask";

    const QImage reference = frameOf(Json::array({call("set_showcase_timeline", stillTimeline(expected)),
                                                  call("render_appicon_showcase", Json{{"timeMs", 0}})}));
    const QString whitePath = QString::fromStdString(base + "/white.png");
    QImage white(1024, 1024, QImage::Format_RGB32);
    white.fill(Qt::white);
    ASSERT_TRUE(white.save(whitePath));
    const QImage blank = frameOf(Json::array({call("set_showcase_timeline", stillTimeline(whitePath)),
                                              call("render_appicon_showcase", Json{{"timeMs", 0}})}));
    expectLikeReference(design, reference, blank, "graded design against its flattened picture", "graded_design");
}

}  // namespace
}  // namespace vd

namespace vd {
namespace {

// A letter-mark AppIcon (a Cal Sans letter with a gradient fill and a shadow, and a line of text
// around a circle) reaches the Showcase painted as the same design flattened in process; an older
// document's hand-sized text box reopens grown to its text.
TEST_F(McpLiveTools, ALetterMarkAndItsPathTextReachTheShowcase) {
    const QString node = clientNode();
    if (node.isEmpty()) GTEST_SKIP() << kClientMissing;
    const std::string base = root.string();
    const std::string plain = base + "/plain.vireldeck";
    ASSERT_TRUE(QCoro::waitFor(project->saveTo(QString::fromStdString(plain), true)));
    const QString designed = QString::fromStdString(base + "/letter.vireldeck");
    const QString legacy = QString::fromStdString(base + "/legacy.vireldeck");
    // Writes two projects from the same mould. The circle is made of four cubic curves whose
    // handles are 0.5523 of the radius long, the usual approximation of a quarter circle. The
    // "old" text has two lines of size 90 in a box only 20 high; the script is a raw string, so it
    // is Python that turns \n into the line break.
    test::runPython(R"(
import io, json, sys, zipfile
plain, designed, legacy = sys.argv[1:]
identity = [1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1]
def text(name, box, content, size, **fields):
    out = {"id": name, "name": name, "transform": identity, "bounds": list(box), "type": "text", "content": content,
           "fontSize": size, "fontWeight": 700, "fontFamily": "CalSans", "textAlign": 2}
    out.update(fields)
    return out
gradient = {"type": "gradient", "gradientType": "linear", "angle": 1.5708,
            "stops": [{"color": 0xFFFF7A18, "position": 0}, {"color": 0xFF5B1CFF, "position": 1}]}
letter = text("letter", (212, 200, 600, 640), "A", 560, fillStyle=gradient, hasFixedWidth=True,
              shadowOffsetX=14, shadowOffsetY=18, shadowBlurRadius=12, shadowColor=0x90000000)
k, r, c = 0.5523 * 430, 430, 512
def anchor(x, y, ix, iy, ox, oy): return {"x": x, "y": y, "inX": ix, "inY": iy, "outX": ox, "outY": oy}
circle = {"anchors": [anchor(c, c - r, c - k, c - r, c + k, c - r), anchor(c + r, c, c + r, c - k, c + r, c + k),
                      anchor(c, c + r, c + k, c + r, c - k, c + r), anchor(c - r, c, c - r, c + k, c - r, c - k)],
          "closed": True}
ring = text("ring", (82, 82, 860, 860), "LETTER MARK * VIRELDECK * LETTER MARK * ", 60,
            fillStyle={"type": "solid", "color": 0xFF1B2A4A}, textPath=circle, textAlign=0)
old = text("old", (100, 100, 700, 20), "Hello\nWorld", 90, fillStyle={"type": "solid", "color": 0xFF000000},
           lineHeight=1.3, textAlign=0)
def write(target, layers):
    outer = zipfile.ZipFile(plain)
    inner = zipfile.ZipFile(io.BytesIO(outer.read("project.tessaryn")))
    manifest = json.loads(inner.read("manifest.json"))
    page = manifest["pages"][0] if "pages" in manifest else manifest
    page["layers"] = layers
    page["isBackgroundTransparent"] = False
    page["backgroundFill"] = {"type": "solid", "color": 0xFFFFFFFF}
    rebuilt = io.BytesIO()
    with zipfile.ZipFile(rebuilt, "w", zipfile.ZIP_DEFLATED) as z:
        for info in inner.infolist():
            z.writestr(info.filename, json.dumps(manifest) if info.filename == "manifest.json" else inner.read(info))
    with zipfile.ZipFile(target, "w", zipfile.ZIP_STORED) as z:
        for info in outer.infolist():
            z.writestr(info, rebuilt.getvalue() if info.filename == "project.tessaryn" else outer.read(info))
write(designed, [letter, ring])
write(legacy, [old])
)",
                    {}, {QString::fromStdString(plain), designed, legacy});

    const auto frameOf = [&](const Json& calls) {
        const std::vector<QImage> frames = renderedThroughClient(node, calls);
        return frames.empty() ? QImage() : frames.back();
    };
    const QImage design = frameOf(Json::array({call("open_project", Json{{"path", designed.toStdString()}}),
                                               call("set_showcase_timeline", stillTimeline()),
                                               call("render_appicon_showcase", Json{{"timeMs", 0}})}));
    ASSERT_FALSE(design.isNull());

    const EditorDocumentState document = container->read(editorDocumentProvider);
    // The letter and the ring. The older text box is in a project of its own and is opened at the
    // end.
    ASSERT_EQ(document.layers.size(), 2u);
    const QImage flat = QCoro::waitFor(AppIconExportService().renderComposite(document, 1024, AppIconVariant::light));
    QImage flatOnWhite(flat.size(), QImage::Format_RGB32);
    flatOnWhite.fill(Qt::white);
    {
        QPainter painter(&flatOnWhite);
        painter.drawImage(0, 0, flat);
    }
    test::keepForLook(flatOnWhite, "letter_mark_flat");
    // The letter's gradient runs from violet at its top to orange at its foot; its shadow is grey;
    // the ring's navy letters stand on the circle, outside it.
    int64_t orange = 0, violet = 0, misplaced = 0, grey = 0, navyOnRing = 0, navyElsewhere = 0;
    for (int y = 0; y < flatOnWhite.height(); ++y)
        for (int x = 0; x < flatOnWhite.width(); ++x) {
            const QRgb p = flatOnWhite.pixel(x, y);
            const int r = qRed(p), g = qGreen(p), b = qBlue(p);
            // The thresholds are set around the gradient's end colours, (255, 122, 24) and (91,
            // 28, 255). Such a pixel in the wrong part of the icon counts as misplaced, so a
            // gradient that runs the other way or repeats within the letter is noticed.
            if (r > 200 && g > 80 && g < 160 && b < 120) (y > 600 ? orange : misplaced) += 1;
            if (b > 170 && r < 170 && g < 90) (y < 500 ? violet : misplaced) += 1;
            // Nearly equal channels in the middle range are the shadow. Its black has an alpha of
            // 0x90, so over white it gets no darker than about 111, and the soft edge runs up from
            // there.
            if (std::abs(r - g) < 6 && std::abs(g - b) < 6 && r > 90 && r < 230) ++grey;
            if (std::abs(r - 0x1B) < 16 && std::abs(g - 0x2A) < 16 && std::abs(b - 0x4A) < 16) {
                // Distance from the icon's centre. The baseline is a circle with a radius of 430,
                // and letters of size 60 standing outside it stay between 420 and 500, with a
                // little room for parts below the line.
                const double distance = std::hypot(x - 512.0, y - 512.0);
                (distance > 420 && distance < 500 ? navyOnRing : navyElsewhere) += 1;
            }
        }
    std::printf("orange %lld, violet %lld, grey %lld, navy on the ring %lld, elsewhere %lld\n",
                static_cast<long long>(orange), static_cast<long long>(violet), static_cast<long long>(grey),
                static_cast<long long>(navyOnRing), static_cast<long long>(navyElsewhere));
    EXPECT_GT(orange, 3000);
    EXPECT_GT(violet, 3000);
    EXPECT_EQ(misplaced, 0) << "the gradient spans the letter top to foot";
    EXPECT_GT(grey, 1000) << "the letter's shadow";
    EXPECT_GT(navyOnRing, 3000) << "the ring's text on its circle";
    // A few pixels may count as navy elsewhere, such as blends at the edges of letters, but no
    // more than one for each fifty on the ring.
    EXPECT_LT(navyElsewhere, navyOnRing / 50);

    const QString expected = QString::fromStdString(base + "/letter_expected.png");
    ASSERT_TRUE(flat.save(expected));
    const QImage reference = frameOf(Json::array({call("set_showcase_timeline", stillTimeline(expected)),
                                                  call("render_appicon_showcase", Json{{"timeMs", 0}})}));
    const QString whitePath = QString::fromStdString(base + "/white.png");
    QImage white(1024, 1024, QImage::Format_RGB32);
    white.fill(Qt::white);
    ASSERT_TRUE(white.save(whitePath));
    const QImage blank = frameOf(Json::array({call("set_showcase_timeline", stillTimeline(whitePath)),
                                              call("render_appicon_showcase", Json{{"timeMs", 0}})}));
    expectLikeReference(design, reference, blank, "letter mark against its flattened picture", "letter_mark");

    // The timelines set above changed the letter project, so it is saved before the older one is
    // opened. A frame coming back shows that the run went through to its last call; the picture
    // itself is not examined.
    ASSERT_FALSE(frameOf(Json::array({call("save_project", Json{{"path", designed.toStdString()}}),
                                      call("open_project", Json{{"path", legacy.toStdString()}}),
                                      call("render_appicon_showcase", Json{{"timeMs", 0}})}))
                     .isNull());
    const EditorDocumentState reopened = container->read(editorDocumentProvider);
    ASSERT_EQ(reopened.layers.size(), 1u);
    // The cast gives a null pointer if the layer came back as another kind, and the next line
    // stops the test before it is used.
    const auto* grown = dynamic_cast<const TextLayer*>(reopened.layers.front().get());
    ASSERT_NE(grown, nullptr);
    // The box grows downwards: its top stays where the document put it, so the text keeps its
    // place.
    EXPECT_EQ(grown->bounds().top(), 100);
    EXPECT_GT(grown->bounds().height(), 2 * 90) << "two lines of 90 no longer fit a box 20 high";
    // The new height follows the measured text and is not just some larger value. Half a pixel is
    // allowed for rounding.
    EXPECT_NEAR(grown->bounds().height(), grown->measuredBounds().height(), 0.5);
}

}  // namespace
}  // namespace vd
