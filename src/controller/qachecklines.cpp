// The lines of the runtime's test library that the debug tree offers for an
// attribute of the selected node.
#include "controller/qa.h"

#include "view/core/auivocabulary.h"
#include "view/fields/formelement.h"
#include "view/fields/fwidget.h"
#include "view/widget/wcombobox.h"

namespace {

// A null node gives an empty text, so callers can pass a child or parent without testing it.
QString attributeOf(const NodePointer &node, const char *name)
{
    QString value;
    if (node)
        node->getAttribute(value, name);
    return value;
}

// Adds the quotes and nothing else. Text that may hold quotes or line breaks must go through
// escapeCheckLineValue first.
QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Builds one script line: function f with the arguments a and b becomes CALL f("a","b").
QString callLine(const char *function, const QStringList &arguments)
{
    QStringList parts;
    for (const QString &argument : arguments)
        parts.append(quoted(argument));
    return QStringLiteral("CALL %1(%2)").arg(QLatin1String(function), parts.join(QLatin1Char(',')));
}

} // namespace

QString escapeCheckLineValue(const QString &text)
{
    QString out = text;
    // The backslash must be replaced first. Done later, it would double the backslashes that the
    // other replacements add, and an escaped quote would end the string again.
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    out.replace(QLatin1Char('"'), QLatin1String("\\\""));
    out.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    out.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    out.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    return out;
}

// Adds a line that finds the node by its tag and the value of one key attribute. It returns false
// and adds nothing when the node is null or the key is not set, so the caller can try the next
// key.
bool QA::appendNodeCheckLine(const NodePointer &node, const char *keyAttribute, QStringList &lines,
                             const QString &attribute, const QString &value)
{
    if (!node || !node->isAttributeSet(keyAttribute))
        return false;
    lines.append(callLine("qa_checkOmAttrOfNode",
                          {QString::fromLatin1(node->tag()), QString::fromLatin1(keyAttribute),
                           escapeCheckLineValue(attributeOf(node, keyAttribute)), attribute,
                           escapeCheckLineValue(value)}));
    return true;
}

// Chooses the check function by where the node stands: a form field is named by its column, a node
// inside a field by that field's column, and any other node by the first key attribute it has. A
// null node gives no lines.
QStringList QA::checkLinesForNode(const NodePointer &node, const QString &attribute,
                                  const QString &value)
{
    QStringList lines;
    if (!node)
        return lines;
    const NodePointer &parent = node->parentNode();
    const bool inField = parent && parent->tag() == aui::tag::FormField;
    if (node->tag() == aui::tag::FormField) {
        // A password's value is not written into a script.
        if (attribute == QLatin1String("value")) {
            for (const NodePointer &child : node->childNodes()) {
                // One password child is enough to return the empty list. Other attributes of such
                // a field still get their line.
                if (attributeOf(child, aui::attr::isPassword) == QLatin1String("1"))
                    return lines;
            }
        }
        const QString colName = attributeOf(node, aui::attr::colName);
        if (attribute == QLatin1String("value"))
            lines.append(callLine("qa_checkFieldValue", {colName, escapeCheckLineValue(value)}));
        else
            lines.append(callLine("qa_checkOmAttrOfField",
                                  {colName, attribute, escapeCheckLineValue(value)}));
    } else if (inField) {
        // The value is escaped here too: a quote in it would end the
        // script's string early.
        lines.append(
            callLine("qa_checkOmAttrOfFieldDecoration", {attributeOf(parent, aui::attr::colName),
                                                         attribute, escapeCheckLineValue(value)}));
    } else {
        // Tried in this order, and the first key that is set wins, so at most one line is added. A
        // node with none of the three gets no line.
        const char *const keys[] = {aui::attr::name, aui::attr::tag, aui::attr::tabName};
        for (const char *key : keys) {
            if (appendNodeCheckLine(node, key, lines, attribute, value))
                break;
        }
    }
    // A combo box in a field gets two more lines, for its current text and its item list,
    // whichever attribute was asked for.
    if (inField && node->tag() == aui::tag::ComboBox) {
        const QString colName = attributeOf(parent, aui::attr::colName);
        auto *combo = qobject_cast<WComboBox *>(node->widget());
        // The field's controller drives the combo box widget.
        auto *field = dynamic_cast<FormElement *>(parent.get());
        // The node's own widget may be missing or of another class. Then the controller's widget
        // is tried, and after that the first WComboBox anywhere below it.
        if (!combo && field && field->controller()) {
            QWidget *widget = field->controller()->widget();
            combo = qobject_cast<WComboBox *>(widget);
            if (!combo && widget)
                combo = widget->findChild<WComboBox *>();
        }
        // Without a combo box both lines are still written, with an empty value.
        lines.append(
            callLine("qa_checkComboText",
                     {colName, escapeCheckLineValue(combo ? combo->currentText() : QString())}));
        lines.append(
            callLine("qa_checkComboItemList",
                     {colName, escapeCheckLineValue(combo ? combo->itemList() : QString())}));
    }
    return lines;
}
