# The disposer against a hand-written walk releasing the same caches.
target_link_libraries(${name} PRIVATE vd_services_image_document_resource_disposer)
