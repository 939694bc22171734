# The band runner's scaling, and Minimum/Maximum and HSB against OpenCV on the same threads.
target_link_libraries(${name} PRIVATE vd_engine_filters_other vd_engine_filters_engine vd_framework_async)
vd_link_opencv(${name})
