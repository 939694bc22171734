/*
 * Loads a compiled material, makes two instances of it and gives both the same starting values, so
 * that a screen can be drawn before it has a picture. The instances share one material and one
 * transparent 1x1 texture; the constructor creates these two first, and the destructor releases
 * them last. Callers then set parameters on the instances directly, and resetScreens puts back
 * just those that decide whether a picture shows.
 */
#include "services/showcase/renderer/showcase_screen_material.h"

#include <backend/PixelBufferDescriptor.h>
#include <filament/Engine.h>
#include <filament/Material.h>
#include <filament/MaterialInstance.h>
#include <filament/Texture.h>
#include <filament/TextureSampler.h>
#include <math/vec2.h>
#include <math/vec3.h>
#include <math/vec4.h>

#include <QFile>

#include <stdexcept>

namespace vd {
namespace {

// Our compiled materials are a few hundred KiB; anything far larger is not one of them.
constexpr qint64 kMaxMaterialBytes = 16 * 1024 * 1024;

filament::TextureSampler sharedSampler() {
    return showcaseSharedSampler();
}

}  // namespace

filament::TextureSampler showcaseSharedSampler() {
    return filament::TextureSampler(filament::TextureSampler::MinFilter::LINEAR_MIPMAP_LINEAR,
                                    filament::TextureSampler::MagFilter::LINEAR);
}

filament::Material* showcaseLoadMaterial(filament::Engine& engine, const QString& path) {
    QFile file(path);
    // The size is checked before the read, so an oversized file is never pulled into memory.
    // Exactly 16 MiB still passes.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxMaterialBytes)
        throw std::runtime_error("the material could not be read: " + path.toStdString());
    const QByteArray bytes = file.readAll();
    // The builder is given a pointer into bytes rather than a copy, so the array has to live until
    // build returns.
    filament::Material* material =
        filament::Material::Builder().package(bytes.constData(), static_cast<size_t>(bytes.size())).build(engine);
    if (!material) throw std::runtime_error("the material was refused: " + path.toStdString());
    return material;
}

ShowcaseScreenMaterial::ShowcaseScreenMaterial(filament::Engine& engine, const QString& path) : _engine(engine) {
    // Comes first because it can throw: the destructor does not run for a half-built object, and
    // at this point there is nothing to release.
    _material = showcaseLoadMaterial(engine, path);
    _placeholder = filament::Texture::Builder()
                       .width(1)
                       .height(1)
                       .levels(1)
                       .format(filament::Texture::InternalFormat::SRGB8_A8)
                       .build(engine);
    // On the heap because the engine reads the pixel after this constructor may have returned; the
    // callback frees it with the matching delete[].
    auto* zero = new uint8_t[4]{0, 0, 0, 0};
    _placeholder->setImage(engine, 0,
                           filament::Texture::PixelBufferDescriptor(
                               zero, 4, filament::Texture::Format::RGBA, filament::Texture::Type::UBYTE,
                               [](void* buffer, size_t, void*) { delete[] static_cast<uint8_t*>(buffer); }));
    _main = _material->createInstance();
    _outer = _material->createInstance();
    setInitial(*_main);
    setInitial(*_outer);
}

// Filament wants a material's instances gone before the material itself, and the texture they are
// bound to goes after them. The engine is held by reference, so it must still be alive here.
ShowcaseScreenMaterial::~ShowcaseScreenMaterial() {
    _engine.destroy(_main);
    _engine.destroy(_outer);
    _engine.destroy(_material);
    _engine.destroy(_placeholder);
}

// Needs _placeholder to exist already, since it is bound to all three texture parameters.
void ShowcaseScreenMaterial::setInitial(filament::MaterialInstance& instance) {
    using filament::math::float2;
    using filament::math::float3;
    using filament::math::float4;
    instance.setParameter("screen", _placeholder, sharedSampler());
    instance.setParameter("icon", _placeholder, sharedSampler());
    instance.setParameter("iconRect", float4{0, 0, 0, 0});
    instance.setParameter("iconScale", 1.0f);
    instance.setParameter("iconOffset", float2{0, 0});
    instance.setParameter("iconOpacity", 0.0f);
    instance.setParameter("iconGlow", 0.0f);
    instance.setParameter("iconPad", 0.0f);
    instance.setParameter("brightness", 1.0f);
    instance.setParameter("foldOn", 0.0f);
    instance.setParameter("foldEye", float3{0, 0, 1});
    instance.setParameter("foldEyeFixed", 1.0f);
    instance.setParameter("wallpaper", _placeholder, sharedSampler());
    instance.setParameter("wallOn", 0.0f);
    instance.setParameter("wallOrigin", float3{0, 0, 0});
    instance.setParameter("wallU", float3{1, 0, 0});
    instance.setParameter("wallV", float3{0, -1, 0});
    instance.setParameter("uiOrigin", float3{0, 0, 0});
    instance.setParameter("uiU", float3{1, 0, 0});
    instance.setParameter("uiV", float3{0, -1, 0});
    instance.setParameter("foldBlur", 0.05f);
    instance.setParameter("foldDim", 0.6f);
}

// Parameters not listed here, such as brightness and the fold values, keep what was last set.
void ShowcaseScreenMaterial::resetScreens() {
    for (filament::MaterialInstance* instance : {_main, _outer}) {
        instance->setParameter("screen", _placeholder, sharedSampler());
        instance->setParameter("icon", _placeholder, sharedSampler());
        instance->setParameter("iconOpacity", 0.0f);
        instance->setParameter("wallOn", 0.0f);
    }
}

}  // namespace vd
