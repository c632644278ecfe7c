#pragma once

#include "platform/net/HttpClient.h"

namespace ph {

// PNG and JPEG pictures through SDL_image, on any thread. The size in the file's header is checked before
// anything is decoded, so a small file cannot ask for a huge picture.
class SdlImageDecoder : public ImageDecoder {
 public:
  SdlImageDecoder();  // on the frame-loop thread, before any Decode
  bool Decode(const std::string& bytes, Image& into, std::string& why) const override;
};

// The pixel size a PNG or JPEG header declares; false when the header is not one of those or is cut short.
bool PictureHeaderSize(const std::string& bytes, bool& isPng, int& width, int& height);

}  // namespace ph
