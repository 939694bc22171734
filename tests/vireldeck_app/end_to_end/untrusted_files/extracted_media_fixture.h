// Rows of the untrusted-files suite about the media folder projects extract into: a project file
// whose directory says it unpacks past the cap, a media folder on a disk that is full (of bytes,
// or of files), and the media of projects no longer open, which are gone while the user's own
// files there stay.
#pragma once

#include "vireldeck_app/end_to_end/untrusted_files/untrusted_files_fixture.h"

#include <QJsonObject>

namespace vd::test {

QJsonObject openAProjectThatUnpacksPastTheCap(UntrustedRun& run);
QJsonObject openWhenTheMediaDiskIsFull(UntrustedRun& run);
QJsonObject openWhenTheMediaDiskHasNoFileLeft(UntrustedRun& run);
QJsonObject openAndCloseProjectsWithMedia(UntrustedRun& run);

}  // namespace vd::test
