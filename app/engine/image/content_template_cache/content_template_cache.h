// The template picture of a content-along-path layer lives outside the layer tree, so nothing that
// walks the tree decodes it; this puts it into the image layer cache under the template's id.
#pragma once

namespace vd {

class ImageLayer;
class ImageLayerCache;

class ContentTemplateCache {
  public:
    // Starts decoding the template into `cache` unless it holds a picture for the template's id;
    // does not wait.
    static void wire(const ImageLayer& imageLayer);
    static void wire(const ImageLayer& imageLayer, ImageLayerCache& cache);
};

}  // namespace vd
