#pragma once

#include <QString>
#include <QSvgRenderer>

class Node;

// Stands for a glyph of an image font: it holds no document of its own; svgToPixmap draws
// the glyph named by its key "family:code:colour:style" (code in hexadecimal).
class WTTFSvgRenderer : public QSvgRenderer
{
    Q_OBJECT

public:
    // tag tells where the renderer was made (for debugging); node is the node that shows it.
    WTTFSvgRenderer(const QString &tag, const QString &key, Node *node, QObject *parent = nullptr);

    const QString &tag() const { return m_Tag; }
    const QString &key() const { return m_Key; }
    Node *node() const { return m_Node; }

private:
    QString m_Tag;
    QString m_Key;
    Node *m_Node;
};
