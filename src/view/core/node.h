// Base of every element of the AUI tree.
#pragma once

#include "view/core/shared.h"

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class ActionNode;
class Node;
class View;
class QColor;
class QFontMetrics;
class QGradient;
class QKeyEvent;
class QMouseEvent;
class QPixmap;
class QSize;
class QWidget;

using NodePointer = Shared<Node>;
using ActionNodePointer = Shared<ActionNode>;

// Single-bit state of a node. Some bits belong to other parts of the view
// layer (the show scheduler, the event queue, the image factory, the
// containers), which set and clear them directly.
struct NodeFlags
{
    // first byte
    bool windowCached : 1 = false;
    bool pageCached : 1 = false;
    bool formCached : 1 = false;
    bool cursorChanged : 1 = false;
    bool viewBuilt : 1 = false;
    bool removed : 1 = false;
    bool beingRemoved : 1 = false;
    bool hidden : 1 = true; // effective state; hidden until first computed
    // second byte
    bool visibilityApplied : 1 = false;
    bool queuedForRender : 1 = false;
    bool queuedToBeShown : 1 = false;
    bool hiddenChanged : 1 = false;
    bool imagePending : 1 = false;
    bool pendingEvents : 1 = false;
    bool subtreeBuilt : 1 = false;
    bool needsShow : 1 = false; // the subtree changed: its window is shown again
    // third byte
    bool showScheduling : 1 = false;
    bool stretchable : 1 = false;
    bool stretchChanged : 1 = false;
    bool laidOut : 1 = false;
    bool stateMark : 1 = false;
    bool contextMenuPending : 1 = false;
    bool actionMark : 1 = false; // set by action nodes and field controllers
    // The image attribute changed; never cleared.
    bool imageChanged : 1 = false;
    // fourth byte
    // Something was connected to onSetAttribute or onSetAttributeWithoutCheck
    // (never cleared): without it the per-attribute signals are not emitted.
    bool attributeSignalsWatched : 1 = false;
};

class Node : public QObject, public SharedData
{
    Q_OBJECT

public:
    enum pixmapType {
        PIXMAPTYPENOTFOUND = 0,
        PIXMAPTYPETEMPORARY = 1,
        PIXMAPTYPEFOUND = 2,
        PIXMAPTYPETTF = 3,
    };
    Q_ENUM(pixmapType)

    // Registers the node in the view's identifier table (the newest node with
    // an identifier wins) and appends it to the parent's children. The node
    // is born with one reference, the tree's, dropped by removeFromTree().
    Node(View *view, const NodePointer &parent, int id, const char *tag);
    ~Node() override;

    // --- tree links and queries ---
    View *view() const { return m_view; }
    const NodePointer &parentNode() const { return m_parent; }
    // The deepest node that gets a view.
    static constexpr int MaxViewDepth = 256;
    const QList<NodePointer> &childNodes() const { return m_children; }
    NodeFlags &flags() { return m_flags; }
    const NodeFlags &flags() const { return m_flags; }

    // Main widget, or null; Window, Form and UserInterface nodes answer the
    // host widget when the application renders inside one.
    QWidget *widget() const;
    void setWidget(QWidget *widget);

    QList<NodePointer> childrenByTag(const char *tag, bool recursive) const;
    NodePointer ancestorByTag(const char *tag) const;
    NodePointer nextSibling() const;
    int indexInParent() const;
    QString formName() const;
    bool isInCurrentTable() const;
    // runtimeOnly: the nodes the front end made (a scroll grid's replicas,
    // copies of the runtime's) are not walked.
    bool allMatricesVertical(bool runtimeOnly = false) const;
    static QString debugDescription(const NodePointer &node);

    // A Grid may stand for another tag ("Screen"); tag queries match it too.
    const char *alternativeTag() const { return m_alternativeTag; }
    void setAlternativeTag(const char *tag) { m_alternativeTag = tag; }

    // The page row of a Value in its Matrix, or the row that a scroll grid's
    // replica stands for; 0 for the runtime's other nodes.
    virtual int rowIndex() const { return m_rowIndex; }
    void setRowIndex(int row) { m_rowIndex = row; }
    int containerIndex() const { return m_containerIndex; }
    void setContainerIndex(int index) { m_containerIndex = index; }
    const NodePointer &cloneSource() const { return m_cloneSource; }
    // The child of this node, or of the row template it copies, that holds
    // the descendant; null when none does.
    const Node *childHolding(const Node *descendant) const;
    void setCloneSource(const NodePointer &source) { m_cloneSource = source; }
    int horizontalStretch() const { return m_stretchHorizontal; }
    int verticalStretch() const { return m_stretchVertical; }
    QList<NodePointer> *horizontalExpandingChildren(bool create = false);
    QList<NodePointer> *verticalExpandingChildren(bool create = false);
    int layoutCacheWidth() const { return m_layoutCache[0]; }
    int layoutCacheHeight() const { return m_layoutCache[1]; }
    void setLayoutCache(int width, int height)
    {
        m_layoutCache[0] = width;
        m_layoutCache[1] = height;
    }
    // Layout metrics and size policies (nodelayout.cpp).
    // "M" repeated n times for 0 to 5, "MMMMMM" for any other n.
    static const QString &mString(int n);
    // Kinds 0 or 2 per direction from a stretch value ("x", "y", "both").
    static void stretchKinds(const QString &value, int &horizontal, int &vertical);
    // Sizes in character units and in pixels from "tiny" ... "huge".
    static int sizeKeywordToUnits(const QString &keyword);
    static QSize sizeKeywordToPixels(const QString &keyword, double factor);
    int formSpacing();
    QWidget *parentLayoutWidget() const;
    // Kinds per direction: 0 minimum, 1 preferred, 2 expanding, other fixed.
    void requestSizePolicy(int horizontal, int vertical, bool force);
    const QFont &ownFont() const { return m_font; }
    void setOwnFont(const QFont &font) { m_font = font; }
    const QString *pendingImageName() const { return m_pendingImageName.get(); }
    void setPendingImageName(const QString &name);
    void clearPendingImageName();
    // The unique number of the file request of the node's latest image that
    // is not a background; -1 when none. Results of older requests are dropped.
    int imageRequestNumber() const { return m_imageRequestNumber; }
    void setImageRequestNumber(int number) { m_imageRequestNumber = number; }

    // --- attributes ---
    // Mirror of the style attribute in the front end's encoding; null when
    // none.
    const char *styleName() const
    {
        return m_styleName.isNull() ? nullptr : m_styleName.constData();
    }
    void setStyleName(const QString &value);

    void getDynamicAttribute(QString &value, const char *name) const;
    bool isDynamicAttributeSet(const QString &name) const;
    int dynamicAttributeCount() const;
    QString dynamicAttributeName(int index) const;
    int totalAttributeCount() const;

    // --- focus, display-array keys and debug clicks (takeFocus,
    // updateLocalActions, qaObjectName and updateAccessibility are virtuals
    // below) ---
    // In a display array a typed character goes to the runtime as a key
    // event, so that the list searches; true when it went.
    bool forwardDisplayArrayKey(QKeyEvent *event);
    // A right press with Control opens the AUI tree viewer on the widget's
    // node (else on this node), with Control and Shift the widget inspector;
    // true when the press was taken.
    bool handleDebugClick(QWidget *widget, QMouseEvent *event);
    // The same for a widget without a node at hand: the nearest parent that
    // has one handles the press.
    static bool handleWidgetDebugClick(QWidget *widget, QMouseEvent *event);

    // --- removal and visibility ---
    // Detaches the node and its subtree from the tree and the view and drops
    // the tree's reference; the node dies now unless someone else holds it.
    void removeFromTree();
    // Builds the widgets of the node and its subtree (FunctionCall nodes are
    // parked for the front-call dispatcher instead).
    void buildView();
    // A node that mirrors source, made in this container's View under parent
    // for a replicated row; its next render pass builds it.
    NodePointer createClone(const NodePointer &source, const NodePointer &parent, const char *tag,
                            int id);
    // Raises widget and activates window, the UserInterface marked meanwhile.
    void raiseAndActivate(QWidget *widget, QWidget *window);
    void updateHidden(bool parentHidden, bool propagate);
    void invalidateWindowLayout();
    void deleteWidget();

    // --- the virtual interface, in declaration order ---
    virtual void removing();
    virtual void releaseView();
    virtual void updateParentMenu();
    virtual void setDefaultAttributes();
    virtual void childCreated(const NodePointer &child);
    virtual void getAttribute(QString &value, const char *name) const = 0;
    virtual void storeAttribute(const char *name, const QString &value) = 0;
    virtual void attributeChanged(const char *name, const QString &value);
    virtual bool isAttributeSet(const char *name) const = 0;
    virtual const char *const *attributeNames() const = 0;
    virtual const char *attributeName(int index) const = 0;
    virtual int attributeCount() const = 0;
    virtual bool acceptsChild(const char *tag) const = 0;
    virtual const char *tag() const;
    virtual int id() const;
    virtual QList<QObject *> widgets() const;
    // Applies the node's presentation style again; nothing in Node.
    virtual void refreshStyle();
    virtual bool isCompatRendered() const;
    virtual void setDynamicAttribute(const char *name, const QString &value);
    virtual void addChild(const NodePointer &child);
    virtual bool handleKey(QKeyEvent *event);
    virtual bool hasStateMark() const;
    virtual void updateCurrentStyle();

    // Typed accessors: get, isSet (the runtime set it), has (the class
    // declares it). Node answers empty, 0 or false; a class that declares an
    // attribute overrides all of its accessors. Read them guarded: has, then
    // isSet, then get.
    virtual const QString &getText() const;
    virtual bool isSetText() const;
    virtual bool hasText() const;
    virtual int getCommentLine() const;
    virtual bool isSetCommentLine() const;
    virtual bool hasCommentLine() const;
    virtual const QString &getAction() const;
    virtual bool isSetAction() const;
    virtual bool hasAction() const;
    virtual const QString &getName() const;
    virtual bool isSetName() const;
    virtual bool hasName() const;
    virtual int getHidden() const;
    virtual bool isSetHidden() const;
    virtual bool hasHidden() const;
    virtual const QString &getDialogType() const;
    virtual bool isSetDialogType() const;
    virtual bool hasDialogType() const;
    virtual bool getMultiRowSelection() const;
    virtual bool isSetMultiRowSelection() const;
    virtual bool hasMultiRowSelection() const;
    virtual bool getActive() const;
    virtual bool isSetActive() const;
    virtual bool hasActive() const;
    virtual const QString &getTabName() const;
    virtual bool isSetTabName() const;
    virtual const QString &getTag() const;
    virtual bool isSetTag() const;
    virtual bool hasTag() const;
    virtual const QString &getSample() const;
    virtual bool isSetSample() const;
    virtual bool hasSample() const;
    virtual const QString &getWidth() const;
    virtual bool isSetWidth() const;
    virtual bool hasWidth() const;
    virtual const QString &getHeight() const;
    virtual bool isSetHeight() const;
    virtual bool hasHeight() const;
    virtual int getGridWidth() const;
    virtual bool isSetGridWidth() const;
    virtual bool hasGridWidth() const;
    virtual int getGridHeight() const;
    virtual bool isSetGridHeight() const;
    virtual bool hasGridHeight() const;
    virtual const QString &getFontPitch() const;
    virtual bool isSetFontPitch() const;
    virtual bool hasFontPitch() const;
    virtual bool getBold() const;
    virtual bool isSetBold() const;
    virtual bool hasBold() const;
    virtual bool getUnderline() const;
    virtual bool isSetUnderline() const;
    virtual bool hasUnderline() const;
    virtual const QString &getComment() const;
    virtual bool isSetComment() const;
    virtual bool hasComment() const;
    virtual void notifyComment();
    virtual bool getIsPassword() const;
    virtual bool isSetIsPassword() const;
    virtual bool hasIsPassword() const;
    virtual bool getUneditable() const;
    virtual bool isSetUneditable() const;
    virtual bool hasUneditable() const;
    virtual bool getNotEditable() const;
    virtual bool isSetNotEditable() const;
    virtual bool hasNotEditable() const;
    virtual const QString &getImage() const;
    virtual bool isSetImage() const;
    virtual bool hasImage() const;
    virtual const QString &getSizePolicy() const;
    virtual bool isSetSizePolicy() const;
    virtual bool hasSizePolicy() const;
    virtual int getTabIndex() const;
    virtual bool hasTabIndex() const;
    virtual const QString &getStyle() const;
    virtual int getCursor() const;
    virtual int getCursor2() const;
    virtual int getCurrentRow() const;
    virtual int getOffset() const;
    virtual int getPageSize() const;
    virtual int getBufferSize() const;
    virtual int getSize() const;
    // The view row of a node's first page row: a table shown through a
    // model of program rows starts its page at the runtime's offset; 0 for
    // every other node.
    virtual int rowBase() const;
    virtual bool getNotNull() const;
    virtual bool getNumAlign() const;
    virtual bool getNoEntry() const;
    virtual int getPosX() const;
    virtual int getPosY() const;
    virtual const QString &getScreenRecord() const;
    virtual bool hasScreenRecord() const;
    virtual bool isSetScreenRecord() const;
    virtual const QString &getValue() const;
    virtual bool hasValue() const;
    virtual bool isSetValue() const;

    virtual bool isFocusNode() const;
    virtual void currentNodeTimer();
    virtual void pendingNodeRendered();
    // setAttributeWithoutCheck, eventuallyShowAfterUpdate and afterUpdateDone
    // are the virtual slots below.
    virtual QString identifierName() const;
    virtual int effectiveGridWidth() const;
    virtual int effectiveGridHeight() const;
    virtual int widthOfCharacters(const QFontMetrics &metrics, int n) const;
    virtual int textWidth(const QFontMetrics &metrics, int n) const;
    virtual int heightOfLines(const QFontMetrics &metrics, int n) const;
    virtual void addSpacers(bool &horizontal, bool &vertical);
    virtual void takeFocus();
    virtual void applyCursor();
    virtual bool cursorChanged() const;
    virtual void scheduleShow();
    virtual QWidget *layoutWidget() const;
    virtual bool setPixmap(const QPixmap &pixmap, const QString &name, bool apply,
                           Node::pixmapType type);
    virtual void setSVG(const QByteArray &data, const QString &name, bool apply,
                        Node::pixmapType type);
    virtual void setSVGByFile(const QString &file, const QString &name, bool apply,
                              Node::pixmapType type);
    virtual void setMovie(const QByteArray &data, const QString &name, bool apply,
                          Node::pixmapType type);
    virtual void editCopy();
    virtual void editCut();
    virtual void editPaste();
    virtual bool isEditable() const;
    // The View's insert mode changed: the field under the focus types so.
    virtual void setInsertMode(bool on);
    virtual void askForValueValidation(bool ask);
    virtual void show();
    virtual void hide();
    virtual void showWidget();
    virtual void hideWidget();
    // flag: the container's placement argument (0 by default).
    virtual void insertChildWidget(const NodePointer &child, int flag = 0);
    virtual void removeChildWidget(const NodePointer &child);
    // A container that made a label for this node's widget hands it over.
    virtual void attachLabelWidget(QWidget *label);
    // A child leaves the tree.
    virtual void childRemoving(const NodePointer &child);
    virtual void insertIntoParent();
    virtual NodePointer findWindow();
    virtual NodePointer window();
    virtual NodePointer page();
    virtual NodePointer form();
    virtual QString qaObjectName() const;
    virtual void afterUpdate();
    virtual void createView();
    virtual void creationDone();
    virtual void applyStyleFont(QWidget *widget, int state);
    virtual void applyFont(int *state);
    virtual void applyFrameStyle(QObject *widget, int *state);
    virtual void applyStyle(int *state = nullptr);
    virtual void applyColors(const QColor &foreground, const QColor &background);
    virtual void applyGradient(const QGradient &gradient);
    virtual void applyFontToWidget(QWidget *widget, int state);
    virtual QFont inheritedFont();
    virtual QFont font();
    // The node's font from a base font: pitch, style font family, size,
    // weight, italics and decoration, and the bold and underline attributes.
    QFont computeFont(const QFont &base, int state);
    virtual bool transparentByDefault() const;
    virtual void setProcessing(bool processing);
    virtual void styleAttribute(QString &value, int attribute, int *state);
    virtual void attributesUpdated();
    virtual bool isHidden() const;
    virtual QString effectiveDialogType() const;
    virtual bool isDialogTypeSet() const;
    virtual void updateLocalActions();
    virtual void installEventFilterOn(QObject *object);
    virtual void stretchFactors(int &horizontal, int &vertical);
    virtual void setChildSizePolicy(const NodePointer &child, int horizontal, int vertical,
                                    bool force);
    virtual void afterChildCreated();
    virtual void afterChildrenBuilt();
    virtual void replayPendingContextMenu();
    virtual bool isPopupVisible() const;
    // Whether the node's field keeps its input while an idle action fires
    // (a combo box whose list is open).
    virtual bool keepsInputForIdleAction() const;
    virtual bool applyPixmap(const QPixmap &pixmap);
    virtual bool hasHorizontalExpandingChildren() const;
    virtual bool hasVerticalExpandingChildren() const;
    virtual void updateAccessibility();
    // Runs the drag of a drag source (a table); its own event loop.
    virtual void startDrag();

public slots:
    // The runtime's change of one attribute: style name and view hook (when
    // the view is built), store, then onSetAttribute.
    void setAttribute(const char *name, const QString &value);
    // Stores only when erase is true or the attribute is not set yet; always
    // emits onSetAttributeWithoutCheck. No view hook runs.
    virtual void setAttributeWithoutCheck(const char *name, const QString &value, bool erase);
    virtual void eventuallyShowAfterUpdate();
    virtual void afterUpdateDone();

signals:
    void onSetAttribute(const char *name, const QString &value);
    void onSetAttributeWithoutCheck(const char *name, const QString &value, bool erase);
    void onEventuallyShowAfterUpdate();
    void onAfterUpdateDone();

protected:
    void connectNotify(const QMetaMethod &signal) override;
    // Takes a child out of m_children, keeping the cached positions right.
    void takeChild(Node *child);

private:
    friend class View;

    // Nearest node with the tag, starting at this node itself.
    NodePointer nearestByTag(const char *tag);
    // The two halves of removeFromTree for one node: before and after its
    // children are removed.
    NodePointer beginRemoval();
    void endRemoval(const NodePointer &self);
    bool matchesTag(const char *tag) const;

    View *m_view = nullptr;
    NodePointer m_parent;
    QList<NodePointer> m_children;
    // Position in the parent's children plus the parent's m_frontRemoved,
    // -1 once out of the list. Only the parent's first m_indexedChildren
    // children are numbered right: a child leaving from the middle makes the
    // ones after it renumbered when next asked, one leaving from the front
    // shifts them all through m_frontRemoved.
    mutable int m_indexInParent = -1;
    mutable int m_indexedChildren = 0;
    mutable int m_frontRemoved = 0;
    const char *m_tag = nullptr;
    int m_id = 0;
    QByteArray m_styleName;
    QPointer<QWidget> m_widget;
    int m_stretchHorizontal = 0;
    int m_stretchVertical = 0;
    std::unique_ptr<QList<NodePointer>> m_horizontalExpandingChildren;
    std::unique_ptr<QList<NodePointer>> m_verticalExpandingChildren;
    int m_layoutCache[2] = {-1, -1};
    QFont m_font;
    NodePointer m_cachedWindow;
    NodePointer m_cachedPage;
    NodePointer m_cachedForm;
    NodePointer m_cloneSource;
    std::unique_ptr<QObject> m_dynamicAttributes;
    std::unique_ptr<QString> m_pendingImageName;
    int m_imageRequestNumber = -1;
    NodeFlags m_flags;
    int m_containerIndex = 0;
    int m_rowIndex = 0;
    int m_reserved = -1;
    const char *m_alternativeTag = nullptr;
};

Q_DECLARE_METATYPE(NodePointer)
