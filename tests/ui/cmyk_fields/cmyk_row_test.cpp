// The picker's CMYK row in a CMYK document: typed inks stay, unprintable colours warn, and an RGB
// document shows no row and bakes nothing.
#include "engine/color/cmyk/cmyk_proof_cache.h"
#include "engine/color/cmyk/shared_cmyk_profile_store.h"
#include "state/documents/document/editor_document_notifier.h"
#include "ui/cmyk_fields/cmyk_inputs.h"
#include "ui/cmyk_fields/cmyk_row.h"
#include "ui/color_picker/advanced_color_picker.h"
#include "ui/color_picker/color_inputs.h"

#include "../color_picker/picker_fixture.h"
#include "support/wait_for_future.h"

#include <QLineEdit>

namespace vd {
namespace {

class CmykRowTest : public test::PickerTest {
  protected:
    void SetUp() override {
        test::PickerTest::SetUp();
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            preferenceStoreProvider.overrideWithValue(prefs),
            cmykFieldsBuilderProvider.overrideWithValue(cmykFieldsBuilder(cache))});
    }

    void useColorMode(DocumentColorMode mode) {
        EditorDocumentState document = container->read(editorDocumentProvider);
        document.colorMode = mode;
        container->notifier(editorDocumentProvider).setState(document);
    }

    AdvancedColorPicker* open(uint32_t color) {
        auto* picker = new AdvancedColorPicker(
            *container, SolidFill{color}, [this](const FillStyle& f) { changed.push_back(f); },
            [this](const FillStyle& f) { ended.push_back(f); }, {}, window.get());
        picker->move(20, 20);
        picker->show();
        return picker;
    }

    // The fields once the proof of the default profile has baked.
    CmykInputs* inputsOf(AdvancedColorPicker* picker) {
        auto* row = static_cast<CmykRow*>(picker->cmykRow());
        if (!row) return nullptr;
        EXPECT_TRUE(QTest::qWaitFor([row] { return row->inputs() != nullptr; }, 60000));
        return row->inputs();
    }

    static void type(ColorInputField* field, const QString& text) {
        field->edit()->setText(text);
        QTest::keyClick(field->edit(), Qt::Key_Return);
    }

    std::shared_ptr<SharedCmykProfileStore> store = std::make_shared<SharedCmykProfileStore>(
        std::make_shared<CmykProfileLibrary>([] { return std::filesystem::temp_directory_path(); },
                                             test::assetsDir() + "/color/profiles/FOGRA39L_coated.icc"));
    CmykProofCache cache{store};
    std::vector<FillStyle> changed, ended;
};

TEST_F(CmykRowTest, TypedInksStayAfterTheColourComesBack) {
    useColorMode(DocumentColorMode::cmyk);
    auto* picker = open(0xFF808080);
    CmykInputs* inputs = inputsOf(picker);
    ASSERT_TRUE(inputs);
    EXPECT_EQ(inputs->field(3)->edit()->text().toInt() > 0, true);
    for (int ink = 0; ink < 4; ++ink) type(inputs->field(ink), ink == 0 ? "100" : "0");
    ASSERT_FALSE(ended.empty());
    const uint32_t applied = ended.back().solid()->color;
    EXPECT_EQ(picker->currentColor(), applied);
    const QStringList shown = {inputs->field(0)->edit()->text(), inputs->field(1)->edit()->text(),
                               inputs->field(2)->edit()->text(), inputs->field(3)->edit()->text()};
    EXPECT_EQ(shown, QStringList({"100", "0", "0", "0"}));
    snapshot(*picker, "cmyk_row_typed_cyan");
    // A colour from elsewhere refills all four.
    picker->colorInputs()->hexField()->edit()->setText("336699");
    QTest::keyClick(picker->colorInputs()->hexField()->edit(), Qt::Key_Return);
    EXPECT_NE(inputs->field(0)->edit()->text(), "100");
}

TEST_F(CmykRowTest, AnUnprintableColourWarnsAndAClickAppliesThePrintableOne) {
    useColorMode(DocumentColorMode::cmyk);
    auto* picker = open(0xFF0000FF);
    CmykInputs* inputs = inputsOf(picker);
    ASSERT_TRUE(inputs);
    GamutWarningButton* warning = inputs->gamutWarning();
    ASSERT_TRUE(QTest::qWaitFor([warning] { return warning->isVisible(); }, 5000));
    snapshot(*picker, "cmyk_row_out_of_gamut");
    QTest::mouseClick(warning, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_FALSE(ended.empty());
    const uint32_t printable = ended.back().solid()->color;
    EXPECT_NE(printable, 0xFF0000FFu);
    EXPECT_EQ(printable >> 24, 0xFFu);
}

TEST_F(CmykRowTest, AnRgbDocumentShowsNoRowAndBakesNothing) {
    useColorMode(DocumentColorMode::rgb);
    auto* picker = open(0xFF0000FF);
    EXPECT_EQ(picker->cmykRow(), nullptr);
    QTest::qWait(50);
    EXPECT_FALSE(cache.get(CmykProfileRef{"builtin:cmyk-default", "FOGRA39L Coated"}));
    EXPECT_TRUE(test::waitForFuture(cache.ensure(CmykProfileRef{"builtin:cmyk-default", "FOGRA39L Coated"})));
}

}  // namespace
}  // namespace vd
