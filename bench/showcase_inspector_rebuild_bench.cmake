# The Showcase inspector rebuilt for one playhead step, as during playback.
target_link_libraries(${name} PRIVATE vd_ui_showcase_inspector vd_framework_prefs Qt6::Widgets)
target_compile_definitions(${name} PRIVATE VD_BENCH_SHOWCASE_CATALOG="${VD_SOURCE_ROOT}/assets/showcase/catalog.json")
