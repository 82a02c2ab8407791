/*
 * Measures a file with CPicture first and, where that cannot load it, with DIBImageC, whose Load
 * result is returned as it is.
 */
#include "content/images/picture_size.h"

#include "content/images/dib_image.h"
#include "content/images/picture.h"

VSize GetPictureSize(const std::string& path) {
  CPicture picture;
  if (picture.Load(path, false)) {
    if (picture.gifScreenWidth != 0 || picture.gifScreenHeight != 0)
      return VSize{picture.gifScreenWidth, picture.gifScreenHeight};
    return VSize{picture.width, picture.height};
  }
  DIBImageC image;
  image.SetFileName(path);
  return image.Load();
}
