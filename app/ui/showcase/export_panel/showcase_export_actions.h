// The Showcase export command: from the click to the final notice. It stops playback, asks for
// the output file, starts the export state, renders through the live scene driver and reports
// the result (with each filter of the design that ran coarser than its picture), a cancel or a
// failure. At most one export runs at a time.
#pragma once

#include "framework/async/task.h"
#include "services/export/state/showcase_export_kinds.h"

#include <QObject>
#include <QString>

#include <exception>

namespace vd {

class ProviderContainer;
class ShowcaseLiveScene;

// The error notice for a failed export.
QString showcaseExportErrorMessage(std::exception_ptr error);

// Records that the export panel was opened, when analytics is on.
void noteShowcaseExportOpened(ProviderContainer& container);

// Runs one export of `kind` with the live scene's driver. Ends silently when there is no
// Showcase, stage or driver, when an export already runs or when the dialog is cancelled; every
// failure of the export itself ends in a notice. `guard`, when given, is the object whose life
// bounds `viewport` (its live view is only refreshed while the guard lives).
Task<void> runShowcaseExport(ProviderContainer& container, ShowcaseExportKind kind, ShowcaseLiveScene* viewport,
                             QObject* guard = nullptr);

}  // namespace vd
