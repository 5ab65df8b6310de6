// A document as indented text with each element's attributes sorted by name,
// so that two documents compare whatever order the DOM keeps attributes in.
// Text between elements that is only white space is left out.
#pragma once

#include <QDomDocument>
#include <QStringList>
#include <algorithm>

inline void appendDomText(const QDomNode &node, int depth, QString &out)
{
    const QString indent(depth * 2, QLatin1Char(' '));
    if (node.isProcessingInstruction()) {
        const QDomProcessingInstruction pi = node.toProcessingInstruction();
        out += indent + QStringLiteral("<?%1 %2?>\n").arg(pi.target(), pi.data());
        return;
    }
    if (node.isText()) {
        if (!node.nodeValue().trimmed().isEmpty())
            out += indent + node.nodeValue() + QLatin1Char('\n');
        return;
    }
    if (!node.isElement())
        return;
    const QDomElement element = node.toElement();
    QStringList attributes;
    const QDomNamedNodeMap map = element.attributes();
    for (int i = 0; i < map.size(); ++i) {
        const QDomAttr a = map.item(i).toAttr();
        attributes.append(QStringLiteral("%1=\"%2\"").arg(a.name(), a.value()));
    }
    std::sort(attributes.begin(), attributes.end());
    out += indent + QLatin1Char('<') + element.tagName();
    for (const QString &a : std::as_const(attributes))
        out += QLatin1Char(' ') + a;
    out += QStringLiteral(">\n");
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        appendDomText(child, depth + 1, out);
}

inline QString domText(const QDomDocument &document)
{
    QString out;
    for (QDomNode child = document.firstChild(); !child.isNull(); child = child.nextSibling())
        appendDomText(child, 0, out);
    return out;
}

inline QString domText(const QByteArray &xml)
{
    QDomDocument document;
    if (!document.setContent(xml))
        return QStringLiteral("<not XML>");
    return domText(document);
}
