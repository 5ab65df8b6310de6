// Turns an element tag received from the runtime into a node of the right
// class. Every node of the tree is born here.
#pragma once

#include "view/core/node.h"

#include <QStringView>

class View;

// Allocates one node of its class under the parent; the node is born with the
// tree's reference.
using NodeCreator = Node *(*)(View *view, const NodePointer &parent, int id);

// Fills the creator table: 98 tags, each with its creator. createNode calls it
// once, at the first node created.
void registerNodeCreators();
bool nodeCreatorsRegistered();
int nodeCreatorCount();

// Never null: a tag outside the table, the empty tag and tags that differ
// only in letter case give a NodeUnknown that keeps the text; "PageControl"
// gives a Folder. A FunctionCall node becomes the connection's pending front
// call. The caller wraps the result in a NodePointer.
Node *createNode(View *view, const NodePointer &parent, int id, QStringView tag);
