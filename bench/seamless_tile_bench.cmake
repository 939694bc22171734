# The seamless tile of a user pattern against a plain copy of the same bytes.
target_link_libraries(${name} PRIVATE vd_engine_patterns)
