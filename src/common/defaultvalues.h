#pragma once

class QByteArray;
class QDomElement;
class QIcon;
class QPixmap;
class QString;
class QVariant;

// One shared, never-modified empty object of each kind, for accessors that
// return by constant reference and have nothing to return. Copy them to get a
// value of your own. The pixmap and the icon need the GUI application object.
const QString &emptyString();
const QByteArray &emptyByteArray();
const QVariant &emptyVariant();
const QPixmap &emptyPixmap();
const QIcon &emptyIcon();
const QDomElement &emptyDomElement();
