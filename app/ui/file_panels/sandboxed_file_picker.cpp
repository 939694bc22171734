/*
 * Shows the open and save panels through two replaceable functions and turns their answers into
 * results for the caller. Both pick methods fill a PanelRequest, call the panel inside a
 * ModalOverlayScope and work on the paths only after that scope has ended. Opened and dropped
 * paths are handed to BookmarkStore, while a save path goes through ensureSaveExtension instead.
 */
#include "ui/file_panels/sandboxed_file_picker.h"

#include "framework/logging/log.h"
#include "services/shell/bookmark_store.h"
#include "services/shell/save_extension.h"
#include "state/services/modal_dialog_tracker.h"
#include "ui/file_panels/panel_start_folder.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QStringList>

namespace vd {

namespace {

// The window the panel belongs to: the desktop's own chooser and the toolkit's fallback both stand
// over it, modal to it, instead of wherever the window manager puts a window of no owner.
QWidget* panelOwner() {
    return QApplication::activeWindow();
}

// Builds the toolkit's filter text: "png" and ".jpg" become "Files (*.png *.jpg)", as one leading
// dot is dropped. An empty list gives an empty filter, which lets the user choose any file. The
// loop takes each extension by value so that erasing the dot leaves the request as it was.
QString nameFilter(const PanelRequest& request) {
    if (request.extensions.empty()) return {};
    QStringList patterns;
    for (std::string extension : request.extensions) {
        if (!extension.empty() && extension.front() == '.') extension.erase(0, 1);
        patterns << "*." + QString::fromStdString(extension);
    }
    return QString("Files (%1)").arg(patterns.join(' '));
}

// The caller's own list counts only for the custom type; with image, video or audio it is ignored.
// An empty result, as for any, means no filter.
std::vector<std::string> extensionsFor(PickFileType type, std::vector<std::string> custom) {
    switch (type) {
        case PickFileType::image:
            return {"png", "jpg", "jpeg", "webp", "gif", "heic", "tif", "tiff", "bmp"};
        case PickFileType::video:
            return {"mp4", "mov", "m4v", "webm"};
        case PickFileType::audio:
            return {"mp3", "m4a", "wav", "aac"};
        case PickFileType::custom:
            return custom;
        case PickFileType::any:
            return {};
    }
    return {};
}

}  // namespace

// Hands out a reference to one static function, so assigning to it replaces the panel for every
// later pick in the process. The single-file dialog reports cancelling as an empty string, which
// is not added to the list, so both modes return an empty list when cancelled.
SandboxedFilePicker::OpenPanel& SandboxedFilePicker::openPanel() {
    static OpenPanel panel = [](const PanelRequest& request) {
        const QString title = QString::fromStdString(request.title);
        const QString directory = QString::fromStdString(request.directory);
        QStringList picked;
        if (request.multiple)
            picked = QFileDialog::getOpenFileNames(panelOwner(), title, directory, nameFilter(request));
        else if (const QString one = QFileDialog::getOpenFileName(panelOwner(), title, directory, nameFilter(request));
                 !one.isEmpty())
            picked << one;
        std::vector<std::string> paths;
        for (const QString& path : picked) paths.push_back(path.toStdString());
        return paths;
    };
    return panel;
}

SandboxedFilePicker::SavePanel& SandboxedFilePicker::savePanel() {
    static SavePanel panel = [](const PanelRequest& request) -> std::optional<std::string> {
        QString start = QString::fromStdString(request.directory);
        // Joining folder and name opens the panel in that folder with the name filled in:
        // "/home/a" and "x.png" start at "/home/a/x.png". Without a folder the bare name is used,
        // as a leading slash would point at the root.
        if (!request.fileName.empty())
            start = start.isEmpty() ? QString::fromStdString(request.fileName)
                                    : start + "/" + QString::fromStdString(request.fileName);
        const QString path =
            QFileDialog::getSaveFileName(panelOwner(), QString::fromStdString(request.title), start, nameFilter(request));
        if (path.isEmpty()) return std::nullopt;
        return path.toStdString();
    };
    return panel;
}

Task<std::optional<std::vector<PickedFile>>> SandboxedFilePicker::pickAndBookmark(
    PickFileType type, bool allowMultiple, std::vector<std::string> allowedExtensions, std::string initialDirectory,
    bool withData) {
    PanelRequest request;
    request.directory =
        initialDirectory.empty() ? panelStartFolder(std::nullopt, PanelFolderKind::home) : std::move(initialDirectory);
    request.extensions = extensionsFor(type, std::move(allowedExtensions));
    request.multiple = allowMultiple;
    std::vector<std::string> paths;
    {
        // Counts as an open overlay until the panel is gone, also when it throws.
        ModalOverlayScope overlay;
        // The call returns only when the panel has been answered. The scope ends right after it,
        // so reading the files and minting bookmarks no longer count as an open overlay.
        paths = openPanel()(request);
    }
    if (paths.empty()) co_return std::nullopt;
    std::vector<PickedFile> files;
    for (const auto& path : paths) {
        PickedFile file{path, std::nullopt};
        if (withData) {
            QFile input(QString::fromStdString(path));
            // A file that can't be opened stays in the result without bytes, so a caller that
            // asked for data must still check for them. An empty file that opens has bytes of
            // length zero.
            if (input.open(QIODevice::ReadOnly)) file.bytes = input.readAll();
        }
        files.push_back(std::move(file));
    }
    for (const auto& file : files) BookmarkStore::mint(file.path);
    co_return files;
}

Task<std::optional<std::string>> SandboxedFilePicker::pickSavePath(std::vector<std::string> allowedExtensions,
                                                                   std::string fileName, std::string initialDirectory,
                                                                   std::string dialogTitle) {
    PanelRequest request;
    request.title = std::move(dialogTitle);
    request.directory =
        initialDirectory.empty() ? panelStartFolder(std::nullopt, PanelFolderKind::home) : std::move(initialDirectory);
    request.fileName = std::move(fileName);
    // Copied, not moved, because the list is needed again for the extension once the panel has
    // closed.
    request.extensions = allowedExtensions;
    std::optional<std::string> path;
    {
        ModalOverlayScope overlay;
        path = savePanel()(request);
    }
    if (!path) co_return std::nullopt;
    co_return ensureSaveExtension(*path, allowedExtensions);
}

// Returns the paths unchanged and in their order, so a drop handler can use the result in place of
// its input.
std::vector<std::string> SandboxedFilePicker::bookmarkDroppedPaths(const std::vector<std::string>& paths) {
    for (const auto& path : paths) BookmarkStore::mint(path);
    return paths;
}

}  // namespace vd
