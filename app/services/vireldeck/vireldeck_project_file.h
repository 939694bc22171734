// A product project file's bytes from the open document and its AppIcon section, and back.
// Every picture and video the Showcase settings name travels inside the file, so the project
// reopens on another machine; which files the settings may name is the media rule's to say.
#pragma once

#include "framework/async/task.h"
#include "framework/values/json.h"
#include "layers/document/editor_document_state.h"
#include "services/project/service/tessaryn_project_service.h"
#include "services/vireldeck/vireldeck_media_rule.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace vd {

struct VireldeckEncoded {
    std::string bytes;
    std::int64_t mediaBytes = 0;         // the distinct media embedded, each counted once
    std::vector<std::string> missing{};  // media paths absent or unreadable, in visiting order
    // Media paths the rule kept out (not chosen, not a regular file, too large), with why.
    std::vector<std::pair<std::string, std::string>> refused{};
};

struct VireldeckOpen {
    EditorDocumentState document;
    Json appIconMeta;  // media references resolved to local files; an empty object without a section
    // Paths the file's media settings named outside the project, dropped unread.
    std::vector<std::string> dropped{};
};

// Reads each medium the rule lets through on a worker. Media that cannot be read land in
// `missing`, media the rule refuses in `refused`; other failures propagate. The service (made
// over the process's project stores) must outlive the task.
Task<VireldeckEncoded> encodeVireldeck(Json appIconMeta, EditorDocumentState document, VireldeckMediaRule rule,
                                       const TessarynProjectService& service);

// Throws VireldeckFileException for a file that is not a readable project; folder and file
// errors while extracting media propagate. The container and the editor project's archive are
// checked on a worker, the document is built on the calling thread, and only then are the media
// streamed into mediaDirectory, again on a worker.
Task<VireldeckOpen> decodeVireldeck(std::string bytes, std::filesystem::path mediaDirectory,
                                    const TessarynProjectService& service);
// The same from a file, judged by its type and size before a byte is read (a refusal is the
// exception's `unreadable` problem) and read on a worker as far as it is needed.
Task<VireldeckOpen> openVireldeckFile(std::filesystem::path path, std::filesystem::path mediaDirectory,
                                      const TessarynProjectService& service);

}  // namespace vd
