// Qt resolves a font request through a cache of its own on every thread, and a new application
// font clears only the cache of the thread that added it: a worker that once laid a family out
// in a fallback keeps that fallback after the family's face arrives. Text laid out off the UI
// thread asks here first, so every thread sees the faces registered since its last layout.
#pragma once

namespace vd {

class ThreadFontCache {
  public:
    // After a face or substitution is added (on any thread): the other threads drop their caches
    // before they next lay text out; the calling thread's was cleared by Qt.
    static void fontsChanged();
    // Before text is laid out: drops this thread's cache if fonts changed since it last looked.
    static void refresh();
};

}  // namespace vd
