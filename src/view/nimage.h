// View class of the "Image" element: a picture in a container, or the
// decoration of a field shown as an image.
#pragma once

#include "view/aui/auiimage.h"

class NImage : public AuiImage
{
public:
    NImage(View *view, const NodePointer &parent, int id);
};
