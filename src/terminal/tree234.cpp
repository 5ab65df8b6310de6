#include "terminal/tree234.h"

#include "terminal/settingsmemory.h"

#include <cstdlib>
#include <cstring>

static node234 *new_node()
{
    auto *node = static_cast<node234 *>(checked_alloc(1, sizeof(node234)));
    std::memset(node, 0, sizeof(node234));
    return node;
}

static int elem_count(const node234 *node)
{
    return node->elems[2] ? 3 : node->elems[1] ? 2 : node->elems[0] ? 1 : 0;
}

static int subtree_total(const node234 *node)
{
    if (!node)
        return 0;
    return elem_count(node) + node->counts[0] + node->counts[1] + node->counts[2] + node->counts[3];
}

static int child_index(const node234 *parent, const node234 *child)
{
    int i = 0;
    while (parent->kids[i] != child)
        ++i;
    return i;
}

static void adopt(node234 *parent, node234 *child)
{
    if (child)
        child->parent = parent;
}

tree234 *tree234_new(cmpfn234 cmp)
{
    auto *tree = static_cast<tree234 *>(checked_alloc(1, sizeof(tree234)));
    tree->root = nullptr;
    tree->cmp = cmp;
    return tree;
}

int tree234_count(tree234 *tree)
{
    return tree->root ? subtree_total(tree->root) : 0;
}

// Puts element at slot ki of node with the two subtrees beside it, splitting
// full nodes upwards, then brings the counts on the path to the root up to date.
static void insert_at(tree234 *tree, node234 *node, int ki, void *element, node234 *left,
                      int leftCount, node234 *right, int rightCount)
{
    for (;;) {
        const int ne = elem_count(node);
        if (ne < 3) {
            for (int j = ne; j > ki; --j)
                node->elems[j] = node->elems[j - 1];
            for (int j = ne + 1; j > ki + 1; --j) {
                node->kids[j] = node->kids[j - 1];
                node->counts[j] = node->counts[j - 1];
            }
            node->elems[ki] = element;
            node->kids[ki] = left;
            node->counts[ki] = leftCount;
            node->kids[ki + 1] = right;
            node->counts[ki + 1] = rightCount;
            adopt(node, left);
            adopt(node, right);
            break;
        }

        // Four elements and five subtrees: the first two go to a new node,
        // the fourth stays, the third moves up.
        void *elems[4];
        node234 *kids[5];
        int counts[5];
        for (int i = 0, j = 0; i < 4; ++i)
            elems[i] = i == ki ? element : node->elems[j++];
        // The old child at ki gives way to the two subtrees.
        for (int j = 0, out = 0; j < 4; ++j) {
            if (j == ki) {
                kids[out] = left;
                counts[out++] = leftCount;
                kids[out] = right;
                counts[out++] = rightCount;
            } else {
                kids[out] = node->kids[j];
                counts[out++] = node->counts[j];
            }
        }

        node234 *split = new_node();
        split->elems[0] = elems[0];
        split->elems[1] = elems[1];
        for (int i = 0; i < 3; ++i) {
            split->kids[i] = kids[i];
            split->counts[i] = counts[i];
            adopt(split, kids[i]);
        }
        node234 *parent = node->parent;
        std::memset(node, 0, sizeof(node234));
        node->parent = parent;
        node->elems[0] = elems[3];
        for (int i = 0; i < 2; ++i) {
            node->kids[i] = kids[3 + i];
            node->counts[i] = counts[3 + i];
            adopt(node, kids[3 + i]);
        }

        element = elems[2];
        left = split;
        leftCount = subtree_total(split);
        right = node;
        rightCount = subtree_total(node);
        if (!parent) {
            node234 *root = new_node();
            root->elems[0] = element;
            root->kids[0] = left;
            root->counts[0] = leftCount;
            root->kids[1] = right;
            root->counts[1] = rightCount;
            adopt(root, left);
            adopt(root, right);
            tree->root = root;
            return;
        }
        ki = child_index(parent, node);
        node = parent;
    }
    for (node234 *child = node; child->parent; child = child->parent)
        child->parent->counts[child_index(child->parent, child)] = subtree_total(child);
}

void *tree234_add(tree234 *tree, void *element)
{
    if (!tree->root) {
        tree->root = new_node();
        tree->root->elems[0] = element;
        return element;
    }
    node234 *node = tree->root;
    int ki;
    for (;;) {
        const int ne = elem_count(node);
        ki = ne;
        for (int i = 0; i < ne; ++i) {
            const int c = tree->cmp(element, node->elems[i]);
            if (c == 0)
                return node->elems[i];
            if (c < 0) {
                ki = i;
                break;
            }
        }
        if (!node->kids[ki])
            break;
        node = node->kids[ki];
    }
    insert_at(tree, node, ki, element, nullptr, 0, nullptr, 0);
    return element;
}

void *tree234_index(tree234 *tree, int position)
{
    if (position < 0 || position >= tree234_count(tree))
        return nullptr;
    node234 *node = tree->root;
    for (;;) {
        const int ne = elem_count(node);
        int i = 0;
        for (;; ++i) {
            if (position < node->counts[i])
                break;
            position -= node->counts[i];
            if (i < ne) {
                if (position == 0)
                    return node->elems[i];
                --position;
            }
        }
        node = node->kids[i];
    }
}

void *tree234_find_rel(tree234 *tree, void *key, cmpfn234 cmp, int relation, int *position)
{
    const bool equal_permitted = relation != REL234_LT && relation != REL234_GT;
    if (equal_permitted && !key)
        fatal_error("!(equal_permitted && !e)");
    if (!tree->root)
        return nullptr;
    if (!cmp)
        cmp = tree->cmp;

    node234 *node = tree->root;
    int before = 0;
    for (;;) {
        const int ne = elem_count(node);
        int lo = -1;
        int hi = ne;
        while (hi - lo > 1) {
            const int mid = (lo + hi) / 2;
            int c;
            if (!key)
                c = relation == REL234_LT ? 1 : -1;
            else
                c = cmp(key, node->elems[mid]);
            if (c == 0) {
                if (equal_permitted) {
                    int at = before + mid;
                    for (int i = 0; i <= mid; ++i)
                        at += node->counts[i];
                    if (position)
                        *position = at;
                    return node->elems[mid];
                }
                c = relation == REL234_LT ? -1 : 1;
            }
            if (c < 0)
                hi = mid;
            else
                lo = mid;
        }
        for (int i = 0; i < hi; ++i)
            before += node->counts[i];
        before += hi;
        if (!node->kids[hi])
            break;
        node = node->kids[hi];
    }

    if (relation == REL234_EQ)
        return nullptr;
    const int at = relation == REL234_LT || relation == REL234_LE ? before - 1 : before;
    void *found = tree234_index(tree, at);
    if (found && position)
        *position = at;
    return found;
}

// Joins child i, the element between it and child i + 1, and child i + 1 into
// child i. A root left without elements gives way to the joined node.
static node234 *merge_children(tree234 *tree, node234 *node, int i)
{
    node234 *left = node->kids[i];
    node234 *right = node->kids[i + 1];
    const int ln = elem_count(left);
    const int rn = elem_count(right);
    left->elems[ln] = node->elems[i];
    for (int j = 0; j < rn; ++j)
        left->elems[ln + 1 + j] = right->elems[j];
    for (int j = 0; j <= rn; ++j) {
        left->kids[ln + 1 + j] = right->kids[j];
        left->counts[ln + 1 + j] = right->counts[j];
        adopt(left, right->kids[j]);
    }
    std::free(right);

    const int ne = elem_count(node);
    for (int j = i; j < ne - 1; ++j)
        node->elems[j] = node->elems[j + 1];
    node->elems[ne - 1] = nullptr;
    for (int j = i + 1; j < ne; ++j) {
        node->kids[j] = node->kids[j + 1];
        node->counts[j] = node->counts[j + 1];
    }
    node->kids[ne] = nullptr;
    node->counts[ne] = 0;
    node->counts[i] = subtree_total(left);

    if (ne == 1) {
        // Only the root may hold a single element on the way down.
        tree->root = left;
        left->parent = nullptr;
        std::free(node);
    }
    return left;
}

void *tree234_delete_at(tree234 *tree, int position)
{
    if (position < 0 || position >= tree234_count(tree))
        return nullptr;
    node234 *node = tree->root;
    void *found = nullptr;
    for (;;) {
        const int ne = elem_count(node);
        int ki = -1;
        int ei = -1;
        for (int i = 0; i <= ne; ++i) {
            if (node->kids[i]) {
                if (position < node->counts[i]) {
                    ki = i;
                    break;
                }
                position -= node->counts[i];
            }
            if (i < ne) {
                if (position == 0) {
                    ei = i;
                    break;
                }
                --position;
            }
        }

        if (ei >= 0) {
            if (!found)
                found = node->elems[ei];
            if (!node->kids[0]) {
                if (node == tree->root && ne == 1) {
                    std::free(node);
                    tree->root = nullptr;
                    return found;
                }
                for (int j = ei; j < ne - 1; ++j)
                    node->elems[j] = node->elems[j + 1];
                node->elems[ne - 1] = nullptr;
                for (node234 *child = node; child->parent; child = child->parent)
                    --child->parent->counts[child_index(child->parent, child)];
                return found;
            }
            node234 *left = node->kids[ei];
            node234 *right = node->kids[ei + 1];
            if (elem_count(left) >= 2) {
                node234 *last = left;
                while (last->kids[0])
                    last = last->kids[elem_count(last)];
                node->elems[ei] = last->elems[elem_count(last) - 1];
                position = node->counts[ei] - 1;
                node = left;
            } else if (elem_count(right) >= 2) {
                node234 *first = right;
                while (first->kids[0])
                    first = first->kids[0];
                node->elems[ei] = first->elems[0];
                position = 0;
                node = right;
            } else {
                position = node->counts[ei];
                node = merge_children(tree, node, ei);
            }
            continue;
        }

        // Enter child ki only once it holds two elements or more.
        node234 *child = node->kids[ki];
        if (elem_count(child) == 1) {
            node234 *leftSibling = ki > 0 ? node->kids[ki - 1] : nullptr;
            node234 *rightSibling = ki < ne ? node->kids[ki + 1] : nullptr;
            if (leftSibling && elem_count(leftSibling) >= 2) {
                const int sl = elem_count(leftSibling);
                child->elems[1] = child->elems[0];
                child->kids[2] = child->kids[1];
                child->counts[2] = child->counts[1];
                child->kids[1] = child->kids[0];
                child->counts[1] = child->counts[0];
                child->elems[0] = node->elems[ki - 1];
                child->kids[0] = leftSibling->kids[sl];
                child->counts[0] = leftSibling->counts[sl];
                adopt(child, child->kids[0]);
                node->elems[ki - 1] = leftSibling->elems[sl - 1];
                leftSibling->elems[sl - 1] = nullptr;
                leftSibling->kids[sl] = nullptr;
                leftSibling->counts[sl] = 0;
                node->counts[ki - 1] = subtree_total(leftSibling);
                node->counts[ki] = subtree_total(child);
                position += child->counts[0] + 1;
            } else if (rightSibling && elem_count(rightSibling) >= 2) {
                const int sr = elem_count(rightSibling);
                child->elems[1] = node->elems[ki];
                child->kids[2] = rightSibling->kids[0];
                child->counts[2] = rightSibling->counts[0];
                adopt(child, child->kids[2]);
                node->elems[ki] = rightSibling->elems[0];
                for (int j = 0; j < sr - 1; ++j)
                    rightSibling->elems[j] = rightSibling->elems[j + 1];
                rightSibling->elems[sr - 1] = nullptr;
                for (int j = 0; j < sr; ++j) {
                    rightSibling->kids[j] = rightSibling->kids[j + 1];
                    rightSibling->counts[j] = rightSibling->counts[j + 1];
                }
                rightSibling->kids[sr] = nullptr;
                rightSibling->counts[sr] = 0;
                node->counts[ki] = subtree_total(child);
                node->counts[ki + 1] = subtree_total(rightSibling);
            } else if (leftSibling) {
                position += node->counts[ki - 1] + 1;
                child = merge_children(tree, node, ki - 1);
            } else {
                child = merge_children(tree, node, ki);
            }
        }
        node = child;
    }
}

static void free_nodes(node234 *node)
{
    if (!node)
        return;
    for (node234 *kid : node->kids)
        free_nodes(kid);
    std::free(node);
}

void tree234_free(tree234 *tree)
{
    free_nodes(tree->root);
    std::free(tree);
}
