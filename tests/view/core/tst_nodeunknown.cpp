/*
 * Checks that a NodeUnknown keeps the tag text it was given, takes its attributes as dynamic ones,
 * accepts children of any tag tried and builds no widget. Each test makes its own View and nodes,
 * so ids can repeat between tests and no state carries over.
 */
#include "../../common/isolatedhome.h"
#include "../recordingnode.h"
#include "view/core/nodeunknown.h"
#include "view/core/view.h"

#include <QTest>

using namespace aui;

class TestNodeUnknown : public QObject
{
    Q_OBJECT

private slots:
    void keepsTagText();
    void attributesAreDynamic();
    void acceptsAnyChild();
    void buildsNoWidget();
};

void TestNodeUnknown::keepsTagText()
{
    View view(nullptr);
    NodePointer node(new NodeUnknown(&view, nullptr, 3, QStringLiteral("Sparkline")));
    // The tag is the shared tag::Unknown, so the text itself has to be read through the concrete
    // type.
    QCOMPARE(node->tag(), tag::Unknown);
    QCOMPARE(static_cast<NodeUnknown *>(node.get())->tagText(), QStringLiteral("Sparkline"));
    // Construction alone makes the node findable by id; no separate registration call is made.
    QCOMPARE(view.nodeById(3), node);
    QCOMPARE(Node::debugDescription(node), QStringLiteral("Unknown(3)"));
}

void TestNodeUnknown::attributesAreDynamic()
{
    View view(nullptr);
    NodePointer node(new NodeUnknown(&view, nullptr, 3, QStringLiteral("Sparkline")));
    // No attributes are declared, so index 0 is already past the end and must give null.
    QCOMPARE(node->attributeCount(), 0);
    QCOMPARE(node->attributeNames(), nullptr);
    QCOMPARE(node->attributeName(0), nullptr);
    QVERIFY(!node->isAttributeSet(attr::text));

    node->setAttribute(attr::text, QStringLiteral("trend"));
    QString value;
    node->getAttribute(value, attr::text);
    QCOMPARE(value, QStringLiteral("trend"));
    QVERIFY(node->isAttributeSet(attr::text));
    // The total includes dynamic attributes: 0 declared plus 1 stored, and dynamic indexes start
    // at 0.
    QCOMPARE(node->totalAttributeCount(), 1);
    QCOMPARE(node->dynamicAttributeName(0), QStringLiteral("text"));
    // Node's typed accessors stay at their defaults.
    QVERIFY(!node->hasText());
    QVERIFY(node->getText().isEmpty());

    // A name the runtime sent that no element declares.
    node->setDynamicAttribute("points", QStringLiteral("1,2,3"));
    node->getAttribute(value, "points");
    QCOMPARE(value, QStringLiteral("1,2,3"));
    QCOMPARE(node->totalAttributeCount(), 2);
    // value still holds "1,2,3" here, so an empty result proves that reading an unset attribute
    // clears the output.
    node->getAttribute(value, attr::name);
    QVERIFY(value.isEmpty());

    // A name that has no atom asks for nothing and stores nothing.
    value = QStringLiteral("stale");
    node->getAttribute(value, nullptr);
    QVERIFY(value.isEmpty());
    QVERIFY(!node->isAttributeSet(nullptr));
    node->storeAttribute(nullptr, QStringLiteral("lost"));
    QCOMPARE(node->totalAttributeCount(), 2);
}

void TestNodeUnknown::acceptsAnyChild()
{
    View view(nullptr);
    NodePointer node(new NodeUnknown(&view, nullptr, 1, QStringLiteral("Sparkline")));
    QVERIFY(node->acceptsChild(tag::Label));
    QVERIFY(node->acceptsChild(tag::Unknown));
    QVERIFY(node->acceptsChild("Anything"));
    // Passing node as the parent is what attaches the child, in construction order.
    NodePointer handled(new RecordingNode(&view, node, 2, tag::Label));
    NodePointer unhandled(new NodeUnknown(&view, node, 3, QStringLiteral("Dot")));
    QCOMPARE(node->childNodes(), (QList<NodePointer>{handled, unhandled}));
    // The match is on tag::Unknown, not on the text "Dot".
    QCOMPARE(node->childrenByTag(tag::Unknown, false), QList<NodePointer>{unhandled});
}

void TestNodeUnknown::buildsNoWidget()
{
    View view(nullptr);
    NodePointer node(new NodeUnknown(&view, nullptr, 1, QStringLiteral("Sparkline")));
    node->createView();
    QCOMPARE(node->widget(), nullptr);
    QVERIFY(node->widgets().isEmpty());
}

MOX_TEST_MAIN(TestNodeUnknown)
#include "tst_nodeunknown.moc"
