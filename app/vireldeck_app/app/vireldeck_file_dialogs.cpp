#include "vireldeck_app/app/vireldeck_file_dialogs.h"

#include "services/storage/file_dialog_directory.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace vd {
namespace {

const QString kFilter = QStringLiteral("Vireldeck project (*.vireldeck)");

}  // namespace

Task<std::optional<QString>> SystemVireldeckFileDialogs::pickSavePath(QString suggestedName) {
    const std::optional<std::string> folder =
        co_await FileDialogDirectory::last(_preferences, FileDialogPurpose::projects);
    const QString start = QDir(QString::fromStdString(folder.value_or(QDir::homePath().toStdString())))
                              .filePath(suggestedName + QStringLiteral(".vireldeck"));
    QString chosen = QFileDialog::getSaveFileName(QApplication::activeWindow(), QString(), start, kFilter);
    if (chosen.isEmpty()) co_return std::nullopt;
    if (!chosen.endsWith(QStringLiteral(".vireldeck"), Qt::CaseInsensitive)) chosen += QStringLiteral(".vireldeck");
    co_await FileDialogDirectory::rememberFile(_preferences, FileDialogPurpose::projects, chosen.toStdString());
    co_return chosen;
}

Task<std::optional<QString>> SystemVireldeckFileDialogs::pickOpenPath() {
    const std::optional<std::string> folder =
        co_await FileDialogDirectory::last(_preferences, FileDialogPurpose::projects);
    const QString chosen = QFileDialog::getOpenFileName(
        QApplication::activeWindow(), QString(), QString::fromStdString(folder.value_or(QDir::homePath().toStdString())), kFilter);
    if (chosen.isEmpty()) co_return std::nullopt;
    co_await FileDialogDirectory::rememberFile(_preferences, FileDialogPurpose::projects, chosen.toStdString());
    co_return chosen;
}

}  // namespace vd
