target_link_libraries(${name} PRIVATE vd_engine_project_archive)
