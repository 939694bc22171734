# The live region blur of the Showcase viewport against the time one live frame has.
target_link_libraries(${name} PRIVATE vd_ui_showcase_viewport_tools)
