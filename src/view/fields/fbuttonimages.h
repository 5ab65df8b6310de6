// Field controllers whose button shows an image of its own (button edits,
// calendar fields): the field's node hands them the images it receives.
#pragma once

#include "view/core/node.h"

#include <QByteArray>
#include <QPixmap>
#include <QString>

class FormElement;
class QWidget;

// One accessibility log record for a widget of such a field.
void logButtonFieldAccessibility(const QWidget *widget, const QString &name,
                                 const QString &description, const char *file, int line);

// A Value of a table column or screen array: its field is drawn without a
// frame of its own.
bool isValueCellElement(const FormElement *element);

class FieldButtonImages
{
public:
    virtual ~FieldButtonImages() = default;

    virtual void setButtonPixmap(const QPixmap &pixmap, const QString &name, bool found) = 0;
    virtual void setButtonSVG(const QByteArray &data, const QString &name,
                              Node::pixmapType type) = 0;
    virtual void setButtonSVGByFile(const QString &file, const QString &name,
                                    Node::pixmapType type) = 0;
};
