// A product project file's bytes from the open document and its AppIcon section, and back.
// Every picture and video the Showcase settings name travels inside the file, so the project
// reopens on another machine.
#pragma once

#include "framework/async/task.h"
#include "framework/values/json.h"
#include "layers/document/editor_document_state.h"
#include "services/project/service/tessaryn_project_service.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vd {

struct VireldeckEncoded {
    std::string bytes;
    std::int64_t mediaBytes = 0;         // the distinct media embedded, each counted once
    std::vector<std::string> missing{};  // media paths absent or unreadable, in visiting order
};

struct VireldeckOpen {
    EditorDocumentState document;
    Json appIconMeta;  // media references resolved to local files; an empty object without a section
};

// Media that cannot be read only land in `missing`; other failures propagate. The service (made
// over the process's project stores) must outlive the task.
Task<VireldeckEncoded> encodeVireldeck(Json appIconMeta, EditorDocumentState document,
                                       const TessarynProjectService& service);

// Throws VireldeckFileException for a file that is not a readable project; folder and file
// errors while extracting media propagate.
Task<VireldeckOpen> decodeVireldeck(std::string bytes, std::filesystem::path mediaDirectory,
                                    const TessarynProjectService& service);

}  // namespace vd
