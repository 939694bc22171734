// Rows of the untrusted-files suite about the files the Showcase scene shows and keeps: pictures
// written again in place after they were shown, a data folder that can hold no copy of a shipped
// model (read-only, full, or a file where a folder goes), and a kept copy that is a link to a
// user's own file.
#pragma once

#include "vireldeck_app/end_to_end/untrusted_files/untrusted_files_fixture.h"

#include <QJsonObject>

namespace vd::test {

QJsonObject renderAScreenPictureWrittenAgainInPlace(UntrustedRun& run);
QJsonObject renderABackdropPhotoWrittenAgainInPlace(UntrustedRun& run);

// Each of these prepares a program before it starts; the row then renders a still.
void makeTheShowcaseFolderReadOnly(UntrustedRun& run);
void fillTheShowcaseFolderDisk(UntrustedRun& run);
void putAFileWhereTheModelsFolderGoes(UntrustedRun& run);
QJsonObject renderReadOnlyShowcaseFolder(UntrustedRun& run);
QJsonObject renderFullShowcaseFolderDisk(UntrustedRun& run);
QJsonObject renderModelsFolderAFile(UntrustedRun& run);

QJsonObject switchToADeviceWhoseKeptCopyLinksToAUsersModel(UntrustedRun& run);

}  // namespace vd::test
