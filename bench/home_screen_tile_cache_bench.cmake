# A full phone home screen painted from a warm tile cache and from a cold one.
target_link_libraries(${name} PRIVATE vd_services_studio_paint)
