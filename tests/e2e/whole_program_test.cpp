// Starts the real executable on the X display the tests run under, finds its window, looks
// at it, and checks that a further start hands its command line over and exits.
#include "support/mcp_client_node.h"
#include "support/test_paths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Generous: the program starts slowly on a machine busy with other suites.
constexpr int kStartTimeoutMs = 90000;

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000)) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The window of app's own process: another Vireldeck of the same user may show the same title on
// this display. xdotool matches any one of the conditions unless told --all.
std::optional<QString> waitForWindow(const QString& title, QProcess& app) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kStartTimeoutMs && app.state() != QProcess::NotRunning) {
        const QString ids = run(QStringLiteral("xdotool"),
                                {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                                 QStringLiteral("--pid"),
                                 QString::number(app.processId()), QStringLiteral("--name"),
                                 QLatin1Char('^') + title + QLatin1Char('$')});
        const QString first = ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(0);
        if (!first.isEmpty()) return first;
        QTest::qWait(200);
    }
    return std::nullopt;
}

// Reads "Absolute upper-left X:", "Width:" and the like from xwininfo ("-id <id>" or "-root").
QRect windowRect(const QStringList& which) {
    const QString info = run(QStringLiteral("xwininfo"), which);
    auto field = [&info](const char* name) {
        const QRegularExpression pattern(QString::fromLatin1(name) + QStringLiteral(":\\s+(-?\\d+)"));
        return pattern.match(info).captured(1).toInt();
    };
    return {field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height")};
}

QSize screenSize() {
    return windowRect({QStringLiteral("-root")}).size();
}

class WholeProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        ASSERT_TRUE(QFile::exists(vd::test::buildPath(VD_VIRELDECK_BINARY)));
        // A private home, config and runtime folder: the saved frame below, and no other instance
        // to forward to.
        QDir(config.path()).mkpath(QStringLiteral("Vireldeck"));
        QFile ini(config.filePath(QStringLiteral("Vireldeck/Vireldeck.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(
            "[General]\ntessaryn_window_maximized=false\ntessaryn_window_fullscreen=false\n"
            "tessaryn_window_width=800\ntessaryn_window_height=700\n");
        ini.close();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        // The application's data, recents and MCP endpoint file stay in this test's own home.
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral(".cache")));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    }

    void TearDown() override {
        if (app.state() == QProcess::NotRunning) return;
        app.terminate();
        if (!app.waitForFinished(5000)) {
            app.kill();
            app.waitForFinished(5000);
        }
    }

    void start(QProcess& process, const QStringList& arguments) {
        process.setProcessEnvironment(environment);
        process.start(vd::test::buildPath(VD_VIRELDECK_BINARY), arguments);
    }

    QTemporaryDir home;
    QTemporaryDir config;
    QTemporaryDir runtime;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QProcess app;
};

TEST_F(WholeProgram, ShowsItsWindowAtTheSavedFrameAndTakesFurtherStarts) {
    start(app, {});
    // The root screen starts a new, untitled project, and the window's title follows it.
    const std::optional<QString> window = waitForWindow(QStringLiteral("Untitled - Vireldeck"), app);
    ASSERT_TRUE(window) << "no window titled Untitled - Vireldeck; output:\n"
                        << app.readAllStandardError().toStdString();

    // Nothing else manages this display, so the saved 800x700 frame sits centred on it.
    const QSize screen = screenSize();
    const QRect frame = windowRect({QStringLiteral("-id"), *window});
    EXPECT_EQ(frame.size(), QSize(800, 700));
    EXPECT_EQ(frame.topLeft(), QPoint((screen.width() - 800) / 2, (screen.height() - 700) / 2));

    QTest::qWait(500);  // let the first frame be drawn
    const QString shot = vd::test::outputDir(QStringLiteral("e2e")) + QStringLiteral("/vireldeck_window.png");
    QFile::remove(shot);
    run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), shot});
    const QImage image(shot);
    ASSERT_FALSE(image.isNull()) << "no screenshot at " << shot.toStdString();
    QSet<QRgb> colours;
    const QRect inside = frame.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); y += 2)
        for (int x = inside.left(); x <= inside.right(); x += 2) colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 4) << "the window looks blank";
    // Other suites' windows share this display and may lie anywhere outside the frame, so the
    // window's own map state says whether it is on screen.
    EXPECT_TRUE(
        run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), *window}).contains(QStringLiteral("IsViewable")))
        << "the window is not on screen";

    // A further start hands its link to this instance and exits.
    QProcess second;
    start(second, {QStringLiteral("vireldeck://e2e-check")});
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitCode(), 0);
    QByteArray log;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            log += app.readAllStandardError();
            return log.contains("[Tessaryn] GetURL event received: vireldeck://e2e-check");
        },
        60000))
        << log.toStdString();
}

// The mean brightness of a rectangle of a screenshot.
double brightness(const QImage& image, const QRect& area) {
    double sum = 0;
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); y += 2)
        for (int x = area.left(); x <= area.right(); x += 2) {
            sum += qGray(image.pixel(x, y));
            ++count;
        }
    return count ? sum / count : 0;
}

QImage screenshot(const QString& name) {
    const QString shot = vd::test::outputDir(QStringLiteral("e2e")) + QLatin1Char('/') + name;
    QFile::remove(shot);
    run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), shot});
    return QImage(shot);
}

// The middle of the first run of strongly coloured pixels down a column: the primary button.
std::optional<QPoint> colouredRunIn(const QImage& image, int x, int top, int bottom) {
    int start = -1;
    for (int y = std::max(top, 0); y <= std::min(bottom, image.height() - 1); ++y) {
        const QColor colour = image.pixelColor(x, y);
        const bool coloured = colour.hsvSaturation() > 90 && colour.value() > 90;
        if (coloured && start < 0) start = y;
        if (!coloured && start >= 0) {
            if (y - start >= 12) return QPoint(x, (start + y) / 2);
            start = -1;
        }
    }
    return std::nullopt;
}

class ProjectsFromOutside : public WholeProgram {
  protected:
    void SetUp() override {
        WholeProgram::SetUp();
        if (IsSkipped()) return;
        // The AI connection starts with the application, on any free port: the bridge reads it
        // from the endpoint file.
        QFile ini(config.filePath(QStringLiteral("Vireldeck/Vireldeck.ini")));
        ASSERT_TRUE(ini.open(QIODevice::Append));
        ini.write("tessaryn_mcp_autostart=true\n");
        ini.close();
        environment.insert(QStringLiteral("VIRELDECK_MCP_PORT"), QStringLiteral("0"));
        node = vd::test::mcpClientNode(vd::test::sourcePath(VD_MCP_CLIENT_DIR));
        if (node.isEmpty()) GTEST_SKIP() << vd::test::kMcpClientMissing;
    }

    QString endpointFile() const { return home.filePath(QStringLiteral(".vireldeck/mcp.json")); }

    // The endpoint file once it exists and differs from `previous`; empty when it did not in time.
    QByteArray waitForEndpoint(const QByteArray& previous = {}) {
        QByteArray now;
        const bool changed = QTest::qWaitFor(
            [&] {
                QFile file(endpointFile());
                now = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
                return !now.isEmpty() && now != previous;
            },
            kStartTimeoutMs);
        return changed ? now : QByteArray();
    }

    // The real MCP client over the shipped bridge: lists the tools, calls get_project, then calls.
    QJsonObject client(const QJsonArray& calls) {
        return vd::test::runMcpClient(node, vd::test::sourcePath(VD_MCP_CLIENT_DIR),
                                      vd::test::sourcePath(VD_MCP_BRIDGE_SCRIPT), environment, calls, 60000);
    }

    static QJsonObject call(const QString& name, const QJsonObject& arguments = {}) {
        return QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("arguments"), arguments}};
    }

    QString node;
};

TEST_F(ProjectsFromOutside, AStartWithAPathOpensItAndAFurtherStartSwitchesAfterTheUnsavedQuestion) {
    const QString first = home.filePath(QStringLiteral("First.vireldeck"));
    const QString second = home.filePath(QStringLiteral("Second.vireldeck"));

    // Two saved projects, made through the AI connection of a first run.
    start(app, {});
    ASSERT_TRUE(waitForWindow(QStringLiteral("Untitled - Vireldeck"), app)) << app.readAllStandardError().toStdString();
    const QByteArray endpoint = waitForEndpoint();
    ASSERT_FALSE(endpoint.isEmpty()) << "the AI connection did not start";
    const QJsonObject made = client({call(QStringLiteral("save_project"), {{QStringLiteral("path"), first}}),
                                     call(QStringLiteral("new_project")),
                                     call(QStringLiteral("save_project"), {{QStringLiteral("path"), second}})});
    EXPECT_EQ(made[QStringLiteral("server")][QStringLiteral("version")].toString(),
              QStringLiteral(VD_EXPECTED_VERSION "+" VD_EXPECTED_BUILD))
        << "initialize names the build's version";
    EXPECT_EQ(made[QStringLiteral("tools")].toArray().size(), 11);
    ASSERT_TRUE(QFile::exists(first) && QFile::exists(second)) << QJsonDocument(made).toJson().toStdString();
    app.terminate();
    ASSERT_TRUE(app.waitForFinished(10000));

    // Started with a project's path, the window opens that project.
    start(app, {first});
    const std::optional<QString> window = waitForWindow(QStringLiteral("First - Vireldeck"), app);
    ASSERT_TRUE(window) << app.readAllStandardError().toStdString();
    const QRect frame = windowRect({QStringLiteral("-id"), *window});

    // An edit leaves unsaved changes.
    ASSERT_FALSE(waitForEndpoint(endpoint).isEmpty());
    // A new project's Showcase is the phone's starter template, so the agent applies another one.
    const QJsonObject edited = client(
        {call(QStringLiteral("apply_showcase_template"), {{QStringLiteral("templateId"), QStringLiteral("hero_orbit")}})});
    ASSERT_EQ(edited[QStringLiteral("calls")][0][QStringLiteral("structuredContent")][QStringLiteral("applied")],
              QStringLiteral("hero_orbit"))
        << QJsonDocument(edited).toJson().toStdString();
    ASSERT_TRUE(waitForWindow(QStringLiteral("First\\* - Vireldeck"), app)) << app.readAllStandardError().toStdString();
    const QDateTime savedBefore = QFileInfo(first).lastModified();
    const QRect strip(frame.left() + 4, frame.top() + 4, frame.width() / 3, 24);
    const double lit = brightness(screenshot(QStringLiteral("first_edited.png")), strip);

    // A further start hands its path over and exits; the window asks about the unsaved edit first.
    QProcess further;
    start(further, {second});
    ASSERT_TRUE(further.waitForFinished(10000));
    EXPECT_EQ(further.exitCode(), 0);
    QImage asked;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            asked = screenshot(QStringLiteral("unsaved_question.png"));
            return brightness(asked, strip) < lit * 0.8;
        },
        kStartTimeoutMs))
        << "no dialog dimmed the window\n" << app.readAllStandardError().toStdString();
    EXPECT_TRUE(waitForWindow(QStringLiteral("First\\* - Vireldeck"), app)) << "nothing opens before the answer";

    // "Save" is the dialog's coloured button, in its right third below the centre.
    const QPoint centre = frame.center();
    const std::optional<QPoint> save = colouredRunIn(asked, centre.x() + 127, centre.y() - 40, centre.y() + 260);
    ASSERT_TRUE(save) << "no Save button found in unsaved_question.png";
    run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(save->x()),
                                    QString::number(save->y()), QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_TRUE(waitForWindow(QStringLiteral("Second - Vireldeck"), app)) << app.readAllStandardError().toStdString();
    EXPECT_GT(QFileInfo(first).lastModified(), savedBefore) << "the answer saved the edited project first";
}

}  // namespace
