// Starts the real executable on the X display the tests run under, finds its window, looks
// at it, and checks that a further start hands its command line over and exits.
#include "support/test_paths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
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
// this display.
std::optional<QString> waitForWindow(const QString& title, QProcess& app) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kStartTimeoutMs && app.state() != QProcess::NotRunning) {
        const QString ids = run(QStringLiteral("xdotool"),
                                {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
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
        ASSERT_TRUE(QFile::exists(QStringLiteral(VD_VIRELDECK_BINARY)));
        // A private home, config and runtime folder: the saved frame below, and no other instance
        // to forward to.
        QDir(config.path()).mkpath(QStringLiteral("Vireldeck"));
        QFile ini(config.filePath(QStringLiteral("Vireldeck/Vireldeck.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(
            "[General]\ntessaryn_window_maximized=false\ntessaryn_window_fullscreen=false\n"
            "tessaryn_window_width=800\ntessaryn_window_height=700\n");
        ini.close();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral(".cache")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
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
        process.start(QStringLiteral(VD_VIRELDECK_BINARY), arguments);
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

}  // namespace
