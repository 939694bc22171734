/*
 * Replaces the static open and save panels with functions, so that the picker's coroutines run to
 * their end without a real dialog. The functions choose the answer and some record the request,
 * and the tests check what the picker makes of it: a path, the bytes of a file, a cancel or a
 * thrown error.
 */
#include "ui/file_panels/sandboxed_file_picker.h"
#include "state/services/modal_dialog_tracker.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QFile>
#include <QTemporaryDir>

namespace vd {
namespace {

// Puts the previous panels back when a test ends, even when an ASSERT returns early. The slots are
// static, so a function left in them would refer to locals that are gone.
class PanelSwap {
  public:
    PanelSwap() : _open(SandboxedFilePicker::openPanel()), _save(SandboxedFilePicker::savePanel()) {}
    ~PanelSwap() {
        SandboxedFilePicker::openPanel() = _open;
        SandboxedFilePicker::savePanel() = _save;
    }

  private:
    SandboxedFilePicker::OpenPanel _open;
    SandboxedFilePicker::SavePanel _save;
};

TEST(SandboxedFilePicker, PanelsCountAsOverlaysAndSavePathsGetTheirExtension) {
    PanelSwap swap;
    bool openWhileShown = false;
    PanelRequest seen;
    SandboxedFilePicker::savePanel() = [&](const PanelRequest& request) -> std::optional<std::string> {
        // Read inside the panel, because the tracker is closed again by the time the call returns.
        openWhileShown = ModalDialogTracker::isOpen();
        seen = request;
        return "/tmp/Clip.MOV";
    };
    // MOV is not among the allowed extensions, so mp4 is added after it and not put in its place.
    EXPECT_EQ(QCoro::waitFor(SandboxedFilePicker::pickSavePath({"mp4"}, "Clip", "/tmp", "Export Video")),
              "/tmp/Clip.MOV.mp4");
    EXPECT_TRUE(openWhileShown);
    EXPECT_FALSE(ModalDialogTracker::isOpen());
    EXPECT_EQ(seen.title, "Export Video");
    EXPECT_EQ(seen.fileName, "Clip");

    SandboxedFilePicker::savePanel() = [](const PanelRequest&) -> std::optional<std::string> {
        throw std::runtime_error("panel failed");
    };
    // The lambda is a temporary that is gone while the coroutine may still run, so it captures
    // nothing and keeps its data in locals.
    auto failing = []() -> Task<std::string> {
        try {
            std::vector<std::string> allowed{std::string("mp4")};
            Task<std::optional<std::string>> picking =
                SandboxedFilePicker::pickSavePath(allowed, std::string("x"), std::string());
            co_await picking;
        } catch (const std::runtime_error& error) {
            co_return error.what();
        }
        co_return "";
    }();
    EXPECT_EQ(QCoro::waitFor(failing), "panel failed");
    EXPECT_FALSE(ModalDialogTracker::isOpen()) << "a failing panel leaves the tracker";
}

TEST(SandboxedFilePicker, OpenAnswersNoneWhenCancelledAndReadsBytesWhenAsked) {
    PanelSwap swap;
    QTemporaryDir dir;
    const QString path = dir.filePath("a.png");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("png!");
    file.close();
    PanelRequest seen;
    SandboxedFilePicker::openPanel() = [&](const PanelRequest& request) {
        seen = request;
        return std::vector<std::string>{};
    };
    EXPECT_EQ(QCoro::waitFor(SandboxedFilePicker::pickAndBookmark(PickFileType::custom, true, {"png"})), std::nullopt);
    EXPECT_TRUE(seen.multiple);
    EXPECT_EQ(seen.extensions, std::vector<std::string>{"png"});

    SandboxedFilePicker::openPanel() = [&](const PanelRequest&) {
        return std::vector<std::string>{path.toStdString()};
    };
    const auto picked = QCoro::waitFor(SandboxedFilePicker::pickAndBookmark(PickFileType::image, false, {}, {}, true));
    ASSERT_TRUE(picked.has_value());
    ASSERT_EQ(picked->size(), 1u);
    EXPECT_EQ((*picked)[0].bytes, QByteArray("png!"));
    // Dropped paths keep the order they came in and are not sorted.
    EXPECT_EQ(SandboxedFilePicker::bookmarkDroppedPaths({"/b", "/a"}), (std::vector<std::string>{"/b", "/a"}));
}

}  // namespace
}  // namespace vd
