#include "state/documents/document/document_layer_services.h"

namespace vd {

namespace {

DocumentLayerServices& installed() {
    static DocumentLayerServices services;
    return services;
}

}  // namespace

const DocumentLayerServices& DocumentLayerServices::current() {
    return installed();
}

void DocumentLayerServices::install(DocumentLayerServices services) {
    installed() = std::move(services);
}

}  // namespace vd
