target_link_libraries(${name} PRIVATE vd_services_mcp_server vd_services_mcp_wire vd_services_mcp_protocol Qt6::Network)
