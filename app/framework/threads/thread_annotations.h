// Thread-safety annotations that clang checks (-Wthread-safety) and other compilers ignore.
// A member written `int _count GUARDED_BY(_mutex);` may only be touched while `_mutex` is held.
#pragma once

#if defined(__clang__)
#define VD_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define VD_THREAD_ANNOTATION(x)
#endif

#define CAPABILITY(x) VD_THREAD_ANNOTATION(capability(x))
#define SCOPED_CAPABILITY VD_THREAD_ANNOTATION(scoped_lockable)
#define GUARDED_BY(x) VD_THREAD_ANNOTATION(guarded_by(x))
#define PT_GUARDED_BY(x) VD_THREAD_ANNOTATION(pt_guarded_by(x))
#define REQUIRES(...) VD_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define EXCLUDES(...) VD_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
#define ACQUIRE(...) VD_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define RELEASE(...) VD_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
#define TRY_ACQUIRE(...) VD_THREAD_ANNOTATION(try_acquire_capability(__VA_ARGS__))
#define NO_THREAD_SAFETY_ANALYSIS VD_THREAD_ANNOTATION(no_thread_safety_analysis)
