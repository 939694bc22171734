// Every Showcase template applies through the real client: on a plain phone, on the foldable and
// on the device it is made for, and a template for another device is refused with its code.
#include "vireldeck_app/end_to_end/product_road/product_road_fixture.h"

#include <QJsonDocument>
#include <QMap>
#include <QSet>

namespace vd::test {
namespace {

constexpr int kTemplateCount = 37;
const QString kPhone = QStringLiteral("phone_island");
const QString kFoldable = QStringLiteral("phone_duo");

struct ListedTemplate {
    QString id;
    QString device;  // empty when any phone or tablet takes it
    int durationMs = 0;
};

QList<ListedTemplate> listedTemplates(const QJsonObject& answer) {
    QList<ListedTemplate> out;
    for (const QJsonValue& entry : answer.value(QStringLiteral("templates")).toArray()) {
        const QJsonObject object = entry.toObject();
        out.append({object.value(QStringLiteral("id")).toString(), object.value(QStringLiteral("deviceId")).toString(),
                    object.value(QStringLiteral("durationMs")).toInt()});
    }
    return out;
}

TEST_F(ProductRoad, EveryShowcaseTemplateAppliesOnADeviceThatTakesIt) {
    const QJsonObject starter = newProjectShowcase().value(QStringLiteral("timeline")).toObject();
    const QJsonArray listing = client({call(QStringLiteral("list_showcase_templates"))});
    ASSERT_EQ(listing.size(), 1);
    const QList<ListedTemplate> templates = listedTemplates(answerOf(listing[0]));
    ASSERT_EQ(templates.size(), kTemplateCount);
    ASSERT_EQ(starter.value(QStringLiteral("settings")).toObject().value(QStringLiteral("device")), kPhone);

    // One run: every template on the starter's phone, the device-free ones again on the foldable,
    // then each device's own on that device. `where` says which device each call ran on.
    QJsonArray calls;
    QList<QPair<QString, QString>> where;  // template id, device; empty id for a device change
    const auto onto = [&](const QString& device) {
        calls.append(
            call(QStringLiteral("set_showcase_timeline"), {{QStringLiteral("timeline"), onDevice(starter, device)}}));
        where.append({QString(), device});
    };
    const auto apply = [&](const ListedTemplate& templ, const QString& device) {
        calls.append(call(QStringLiteral("apply_showcase_template"), {{QStringLiteral("templateId"), templ.id}}));
        where.append({templ.id, device});
    };
    for (const ListedTemplate& templ : templates) apply(templ, kPhone);
    onto(kFoldable);
    for (const ListedTemplate& templ : templates)
        if (templ.device.isEmpty()) apply(templ, kFoldable);
    QSet<QString> devices;
    for (const ListedTemplate& templ : templates)
        if (!templ.device.isEmpty()) devices.insert(templ.device);
    for (const QString& device : devices) {
        onto(device);
        for (const ListedTemplate& templ : templates)
            if (templ.device == device) apply(templ, device);
    }
    const QJsonArray results = client(calls);
    ASSERT_EQ(results.size(), calls.size());

    QMap<QString, ListedTemplate> byId;
    for (const ListedTemplate& templ : templates) byId.insert(templ.id, templ);
    QSet<QString> applied;
    QSet<QString> phoneRefused;
    for (qsizetype i = 0; i < results.size(); ++i) {
        const auto& [id, device] = where[i];
        if (id.isEmpty()) {
            answerOf(results[i]);
            continue;
        }
        const ListedTemplate& templ = byId[id];
        const bool refused = results[i].toObject().value(QStringLiteral("isError")).toBool();
        if (!templ.device.isEmpty() && templ.device != device) {
            EXPECT_EQ(errorCodeOf(results[i]), QStringLiteral("template_device_mismatch")) << id.toStdString();
        } else if (refused && device == kPhone) {
            // Only a move made for a foldable may refuse a plain phone; the foldable run below
            // must then take it.
            EXPECT_EQ(errorCodeOf(results[i]), QStringLiteral("template_device_mismatch")) << id.toStdString();
            phoneRefused.insert(id);
        } else {
            const QJsonObject answer = answerOf(results[i]);
            EXPECT_EQ(answer.value(QStringLiteral("applied")).toString(), id);
            EXPECT_GT(answer.value(QStringLiteral("durationMs")).toInt(), 0) << id.toStdString();
            EXPECT_EQ(answer.value(QStringLiteral("durationMs")).toInt(), templ.durationMs) << id.toStdString();
            // A template is motion only: the device stays.
            EXPECT_EQ(
                answer[QStringLiteral("timeline")][QStringLiteral("settings")][QStringLiteral("device")].toString(),
                device)
                << id.toStdString();
            applied.insert(id);
        }
    }
    EXPECT_EQ(applied.size(), kTemplateCount) << "some templates applied on no device";
    EXPECT_TRUE(phoneRefused.contains(QStringLiteral("unfold_reveal"))) << "the unfold move needs a hinge";
}

}  // namespace
}  // namespace vd::test
