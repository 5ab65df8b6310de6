// View class of the "ImageFont" element: one font file whose glyphs serve
// as images.
#pragma once

#include "view/aui/auiimagefont.h"

class NImageFont : public AuiImageFont
{
    Q_OBJECT

public:
    NImageFont(View *view, const NodePointer &parent, int id);
    ~NImageFont() override;

signals:
    // The lookup of the font file ended: the connection's number, the font's
    // name and the family and style registered from the file (empty when the
    // data gave none).
    void lookupHasEnded(int connection, const QString &name, const QString &family,
                        const QString &style);
};
