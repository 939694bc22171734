#include "vireldeck_app/end_to_end/look_sweep/elision_watch_fixture.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QThread>

#include <dlfcn.h>

namespace vd::test {
namespace {

std::vector<Elision>& elisions() {
    static std::vector<Elision> kept;
    return kept;
}

QString noted(const QString& full, QString shown) {
    // Pictures rendered on workers lay out text too; the window's texts are laid out here.
    if (shown != full && !shown.isEmpty() && QThread::currentThread() == QCoreApplication::instance()->thread())
        elisions().push_back({full, shown});
    return shown;
}

// The toolkit's own definition, which the executable's hides from the library.
template <typename Function>
Function toolkits(const char* mangled) {
    static_assert(sizeof(Function) == sizeof(void*));
    void* found = dlsym(RTLD_NEXT, mangled);
    if (!found) qFatal("the toolkit has no %s", mangled);
    return reinterpret_cast<Function>(found);
}

}  // namespace

std::vector<Elision> takeElisions() {
    return std::exchange(elisions(), {});
}

}  // namespace vd::test

// Member functions take `this` as their first argument, after the slot of a class-type result.
QString QFontMetrics::elidedText(const QString& text, Qt::TextElideMode mode, int width, int flags) const {
    using Elide = QString (*)(const QFontMetrics*, const QString&, Qt::TextElideMode, int, int);
    static const Elide elide = vd::test::toolkits<Elide>("_ZNK12QFontMetrics10elidedTextERK7QStringN2Qt13TextElideModeEii");
    return vd::test::noted(text, elide(this, text, mode, width, flags));
}

QString QFontMetricsF::elidedText(const QString& text, Qt::TextElideMode mode, qreal width, int flags) const {
    using Elide = QString (*)(const QFontMetricsF*, const QString&, Qt::TextElideMode, qreal, int);
    static const Elide elide = vd::test::toolkits<Elide>("_ZNK13QFontMetricsF10elidedTextERK7QStringN2Qt13TextElideModeEdi");
    return vd::test::noted(text, elide(this, text, mode, width, flags));
}
