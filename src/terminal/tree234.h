// A balanced 2-3-4 tree of element pointers in the order of a comparison,
// with element counts per child so that elements are reached by position too.
// The tree never owns its elements.
#pragma once

using cmpfn234 = int (*)(void *, void *);

struct node234
{
    node234 *parent;
    node234 *kids[4];
    int counts[4];
    void *elems[3];
};

struct tree234
{
    node234 *root;
    cmpfn234 cmp;
};

// Search relations.
enum { REL234_EQ = 0, REL234_LT = 1, REL234_LE = 2, REL234_GT = 3, REL234_GE = 4 };

tree234 *tree234_new(cmpfn234 cmp);
// The element, or the present one that compares equal (nothing is then added).
void *tree234_add(tree234 *tree, void *element);
// cmp compares the key (first) with an element; absent uses the tree's own.
// An absent key with REL234_LT finds the last element, with REL234_GT the first.
void *tree234_find_rel(tree234 *tree, void *key, cmpfn234 cmp, int relation, int *position);
void *tree234_index(tree234 *tree, int position);
int tree234_count(tree234 *tree);
// position must be below the count.
void *tree234_delete_at(tree234 *tree, int position);
void tree234_free(tree234 *tree);
