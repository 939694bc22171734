// A document written in two languages keeps them through saving and opening, on the identifiers
// its layers get when they are read back.
#include "layers/image/image_layer.h"
#include "services/project/service/tessaryn_project_service.h"
#include "services/studio/document_studio_localization.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoro/QCoroTask>
#include <QImage>

namespace vd {
namespace {

LayerPtr picture(const std::string& id) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    LayerCommon common;
    common.id = id;
    common.name = "Picture " + id;
    common.bounds = QRectF(0, 0, 100, 100);
    ImageLayerFields fields;
    fields.sourceWidth = 8;
    fields.sourceHeight = 8;
    fields.fileName = id + ".png";
    return std::make_shared<ImageLayer>(common, bytes, fields);
}

const StudioLocalization* localizationOf(const EditorDocumentState& document) {
    const auto* carried = dynamic_cast<const DocumentStudioLocalization*>(document.localization.get());
    return carried ? &carried->value() : nullptr;
}

ArchiveLoadResult roundTrip(const EditorDocumentState& document, ArchiveSaveOptions save = {},
                            ArchiveLoadOptions load = {}) {
    const std::string bytes = QCoro::waitFor(TessarynProjectService().saveToBytes(document, std::move(save)));
    return QCoro::waitFor(TessarynProjectService().loadFromBytes(bytes, std::move(load)));
}

TEST(ArchiveLocalization, TwoLocalesSurviveOnTheNewLayerIdsAndOneLocaleIsLeftOut) {
    EditorDocumentState document;
    document.layers = {picture("a"), picture("b")};
    LocaleLayerOverride german;
    german.content = "Hallo";
    const StudioLocalization two("de", "en", {"en", "de"}, {{"de", {{"a", german}}}}, {{"b", LocaleLayerMeta{true}}});
    document.localization = std::make_shared<DocumentStudioLocalization>(two);

    for (const bool pages : {false, true}) {
        SCOPED_TRACE(pages ? "several pages" : "one page");
        ArchiveSaveOptions options;
        if (pages)
            for (const char* id : {"p1", "p2"}) {
                ArchivePage page;
                page.id = id;
                page.name = id;
                page.document = document;
                options.pages.push_back(page);
            }
        const ArchiveLoadResult loaded = roundTrip(document, options);
        ASSERT_EQ(loaded.pages.empty() ? loaded.document.layers.size() : loaded.pages[0].document.layers.size(), 2u);
        const EditorDocumentState& back = loaded.pages.empty() ? loaded.document : loaded.pages[0].document;
        const std::map<std::string, std::string> newIds{{"a", back.layers[0]->id()}, {"b", back.layers[1]->id()}};
        EXPECT_NE(newIds.at("a"), "a") << "opening gives the layers new identifiers";
        const StudioLocalization* read = localizationOf(back);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(*read, remapLocalizationIds(two, newIds));
        EXPECT_EQ(read->activeLocale(), "de");
    }

    // Without metadata nothing is read; a single locale is not written.
    EXPECT_EQ(roundTrip(document, {}, ArchiveLoadOptions{.acceptMetadata = false}).document.localization, nullptr);
    document.localization = std::make_shared<DocumentStudioLocalization>(StudioLocalization("en", "en", {"en"}));
    EXPECT_EQ(roundTrip(document).document.localization, nullptr);
}

}  // namespace
}  // namespace vd
