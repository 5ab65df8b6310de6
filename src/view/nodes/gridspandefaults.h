// The grid spans of an element placed in a grid: 1 each where the runtime
// gave none, height first.
#pragma once

class Node;

void setDefaultGridSpans(Node *node);
