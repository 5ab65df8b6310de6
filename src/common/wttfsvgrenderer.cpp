#include "wttfsvgrenderer.h"

WTTFSvgRenderer::WTTFSvgRenderer(const QString &tag, const QString &key, Node *node,
                                 QObject *parent)
    : QSvgRenderer(parent)
    , m_Tag(tag)
    , m_Key(key)
    , m_Node(node)
{}
