#include "view/nimagefont.h"

NImageFont::NImageFont(View *view, const NodePointer &parent, int id)
    : AuiImageFont(view, parent, id)
{}

NImageFont::~NImageFont() = default;
