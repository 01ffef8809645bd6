#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/ResourceEntry.h"
#include "Display/Driver/DisplayDriverGL.h"

void DisplayDriverGL::GetImageTexture(TextureHandle* out, const Daxo::Image* image) {
  auto found = imageCache_.find(image);
  if (found != imageCache_.end()) {
    // Found or made, the texture now belongs to the coming draw.
    *out = Hand(found->second.get());
    return;
  }
  // Textures use the stored (padded) size; the quads address texels of that size.
  const ImageData data{image->format,
                       image->storedWidth,
                       image->storedHeight,
                       image->mipLevelCount,
                       image->pixels.data(),
                       image->pixels.size(),
                       image->source != nullptr ? image->source->GetId().c_str() : "image"};
  GetImageDataTexture(out, image, data);
}
