target_link_libraries(${name} PRIVATE vd_services_catalog)
add_dependencies(${name} vd_assets)
