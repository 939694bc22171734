# A heavy design through the whole engine as the program installs it: first and repeated flattens
# beside the UI thread's longest stall.
target_link_libraries(${name} PRIVATE vd_vireldeck_app_app vd_services_image_document_resource_disposer
  vd_services_project vd_core_config vd_framework_prefs Qt6::Widgets)
