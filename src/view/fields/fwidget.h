// Base of the field controllers: sits between one field node and its widget,
// keeps the widget in step with the runtime's attributes and turns what the
// user does into value, cursor and focus events.
#pragma once

#include "view/fields/decoration.h"
#include "view/fields/formelement.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QContextMenuEvent;
class QFontMetrics;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QPixmap;
class TablePrivate;
class View;
class WButtonEditButton;
class WLineEdit;
class WTableItem;

class FWidget : public QObject
{
    Q_OBJECT

public:
    FWidget(View *view, const Shared<FormElement> &formElement,
            const Shared<Decoration> &decoration, QObject *parent, const QString &name);
    ~FWidget() override;

    // Null once the View is gone: a controller the item view disposes of
    // late may outlive it.
    View *view() const;
    FormElement *formElement() const { return m_formElement.get(); }
    // A table column's shared controller acts for one cell at a time.
    void setFormElement(FormElement *element);
    Decoration *decoration() const { return m_decoration.get(); }
    QWidget *widget() const { return m_widget.data(); }
    // The line edit of the widget; null when it has none or it is gone.
    QLineEdit *lineEdit() const;
    WLineEdit *wLineEdit() const;
    // What holds the keyboard focus while the user works in the field: the
    // line edit inside a compound widget (button edit, date edit), or the
    // widget that line edit hands its focus to (a spin box); else the widget.
    virtual QWidget *focusWidget() const;

    virtual void updateAttribute(const char *name, const QString &value);
    virtual void setFocus();
    virtual bool hasFocus() const;
    virtual void editCopy() const;
    virtual void editCut();
    virtual void editPaste();
    virtual void setFrame(bool on);
    virtual void setBackgroundColor(const QColor &color);
    virtual void askForValueValidation(bool sendCursor) const;
    virtual QColor defaultHighlightedTextColor() const;
    virtual void setReadOnly(bool readOnly);
    virtual void setCurrent(bool current);
    virtual void resetInputState();
    virtual void doApplyColor(const QColor &foreground, const QColor &background) const;
    virtual void afterUpdateDone();
    // A background image of the field's presentation style; with framesOnly
    // a widget that is a frame keeps its own background.
    virtual void setBackgroundPixmap(const QPixmap &pixmap, bool framesOnly);
    virtual bool inheritsParentPalette() const;
    // True where the background colour may go on widget()'s fresh palette
    // before it is set (setBackgroundColor colours widget() alone and the
    // widget does nothing of its own on a palette change).
    virtual bool paletteInOneStep() const;
    // True where doApplyColor is this class's own and touches widget() and
    // its line edit alone: a step with the inputs of the last one, on the
    // palettes it left, then changes nothing and is skipped (a field's
    // colours are applied up to four times while it is built).
    virtual bool skipsRepeatedColorStep() const;
    // The palette a colour step starts from: the parent's (or the widget
    // class's) with the disabled text as the inactive one.
    QPalette freshPalette(const QWidget *w) const;
    // freshPalette with the background on backgroundRoles, built once per
    // starting palette, colour and roles.
    QPalette oneStepPalette(const QWidget *w, const QColor &background) const;
    virtual void applyCursor();
    virtual void setInsertMode(bool on);
    virtual bool handleNavigationKey(QKeyEvent *event);
    virtual int frameWidth() const;
    virtual int getPixelWidth() const;
    virtual int getPixelHeight() const;
    virtual void updateAlignment() const;
    virtual QList<QObject *> widgetList() const;
    virtual void installEventFilterOn(QObject *object);
    virtual bool isCompleterPopupVisible() const;
    // The field holds back the application's events and idle actions while
    // true (a web component whose page still owes its value).
    virtual bool mustUnsetPalette() const;
    virtual void setFont();
    virtual void sendCursorPosition();
    virtual void updateAccessibility(const QString &name, const QString &description);
    virtual void updatePlaceholder(const QString &placeholder);
    // An Item child of the decoration came, goes, or is about to change one
    // attribute (the node still holds the old value).
    virtual void itemAdded(Node *item);
    virtual void itemRemoved(Node *item);
    virtual void itemAttributeChanged(Node *item, const char *name, const QString &value);
    // Cell controllers put a value or an image name into their table item.
    virtual void setWTableItemValue(WTableItem *item, const QString &value);
    virtual void setWTableItemImage(WTableItem *item, const QString &name);
    // The item that shows the controller's cell in a table view; null for
    // controllers that show none.
    virtual WTableItem *getTableItemDebug();
    // Images the image factory resolved for the field's node, backgrounds
    // excepted; controllers that show images take them, the others ignore
    // them.
    virtual void setPixmap(const QPixmap &pixmap, const QString &name, bool background,
                           Node::pixmapType type);
    virtual void setSVG(const QByteArray &data, const QString &name, bool background,
                        Node::pixmapType type);
    virtual void setSVGByFile(const QString &file, const QString &name, bool background,
                              Node::pixmapType type);
    virtual void setMovie(const QByteArray &data, const QString &name, bool background,
                          Node::pixmapType type);

    // --- context menus, clipboard and cell services ---
    // A widget's context menu: true when the field took the event (kept for
    // a replay, or answered with "Copy Field"); false lets the widget show
    // its own menu.
    bool handleContextMenuEvent(QContextMenuEvent *event, QObject *widget);
    // Delivers a kept context menu to the widget once the field is current.
    void replayPendingContextMenu();
    bool hasPendingContextMenu() const { return m_pendingContextMenu != nullptr; }
    // The one-entry "Copy Field" menu at the mouse position.
    void invokeCopyToClipboard();
    // The table's copy menu for a cell; false when the field is no cell of a
    // table with a strategy.
    bool doContextMenuInTable(QContextMenuEvent *event, QMenu *menu);
    // Binds a cell controller to the table strategy of its container.
    void attachToContainer(const Shared<FormElement> &element);
    TablePrivate *tableStrategy() const { return m_table; }
    void setTableStrategy(TablePrivate *strategy) { m_table = strategy; }
    // The cell's item in the strategy's model, filled when it is new, bound
    // to another value or a refresh asks for it; null without one.
    WTableItem *tableItem(TablePrivate *strategy, int column, bool refresh);
    // Drops the widget (table columns that give up their cell widgets).
    void deleteWidget();
    // The SVG of a button-edit or calendar button, from data or an image
    // font's file; found is the image's Node::pixmapType.
    void setButtonSVG(WButtonEditButton *button, const QByteArray &data, const QString &name,
                      int found);
    void setButtonSVGFile(WButtonEditButton *button, const QString &file, const QString &name,
                          int found, const Shared<Node> &node);
    // The work of the validation timer at once (a suggestion was picked).
    void runValidationNow() { onValidationTimer(); }
    // The field hides its value (isPassword on the decoration).
    bool isPassword() const;

    // 0 inactive, 1 active, 2 not yet known.
    void setActive(int state);
    int activeState() const { return m_active; }
    bool isReadOnly() const;
    bool isArrayCell() const;
    // A Value of a TableColumn or Matrix, drawn by a table view or not.
    bool isInValueContainer() const;
    bool isConstruct() const { return m_construct; }
    bool isCurrentMarked() const { return m_current; }
    void applyStyleColors();
    void applyColorAttributes(const QColor &styleForeground, const QColor &styleBackground);
    int stylePseudoState() const;
    void scheduleDeferredUpdate();
    bool isDeferredUpdatePending() const { return m_deferredTimer != 0; }
    void cancelDeferredUpdate();
    void requestFocusAt(int cursor);
    // A press on a field whose decoration sits under an active screen array
    // but that is no cell of its item view asks for the focus.
    void handleMatrixClick();
    // A COMMENT record of the focus hand-over: where it was written, this
    // field's widget and element, the View's current and wanted nodes.
    void logFocusTrace(const QString &text, const char *function, const char *file, int line) const;
    bool handleAcceleratorKey(QKeyEvent *event);
    void refreshAccessibility();
    // In a dialog of the Input kinds a character field holds at most its
    // width in display columns; 0 when there is no such limit.
    int characterInputLimit() const;
    // Pixel sizes, computed once per update batch.
    int cachedPixelWidth();
    int cachedPixelHeight();
    // The last value text the runtime put into the line edit in this batch.
    const QString &lastValueText() const { return m_lastValueText; }
    // Runs "nextfield" in the field's window (automatic move on a full field).
    void performNextField();
    // The presentation-style value of attribute for the field (form element,
    // else decoration) at the field's own pseudo-state.
    QString styleValue(int attribute, int state = -1) const;

    // A reverse colour is in force (read by tests and the palette code).
    bool isReverse() const { return m_reverse; }
    // Highlight and HighlightedText of the widget and its line edit, kept
    // through every later colour step; invalid colours give the widget's
    // own back.
    void setSelectionColors(const QColor &highlight, const QColor &highlightedText);
    // The widget's own Highlight or HighlightedText, whatever was set above;
    // invalid without a widget.
    QColor ownSelectionColor(QPalette::ColorRole role) const;

public slots:
    virtual void copyToClipboard() const;
    virtual void doOnChange();
    virtual void valueChanged();

protected slots:
    // The user clicked the field's widget; nothing in the base.
    virtual void clicked();
    // An action came to the View, or an attribute of one changed; the
    // controllers that show an action's state take them.
    virtual void onActionAdded(ActionNodePointer action);
    virtual void setActionAttribute(const char *name, const QString &value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    // A change made while the field was not current waits for its focus.
    bool changePending() const { return m_notCurrentAtChange; }
    void setChangePending(bool pending) { m_notCurrentAtChange = pending; }
    bool stylePending() const { return m_stylePending; }
    bool colorsPending() const { return m_colorsPending; }
    bool alignmentPending() const { return m_alignmentPending; }
    void setAlignmentPending(bool pending) { m_alignmentPending = pending; }
    void setColorsPending(bool pending) { m_colorsPending = pending; }
    // The batch ends with the runtime's cursor (the text was replaced).
    void setCursorPending() { m_cursorPending = true; }
    // Subclasses hand over their widget and, when it has one, its line edit.
    void setWidgets(QWidget *widget, QLineEdit *lineEdit);
    // The node whose attributes describe the field: the form element, or
    // the decoration of a standalone label.
    Node *referenceNode() const;

private:
    // What the last colour step read and what it left.
    struct ColorStep
    {
        QColor foreground;
        QColor background;
        bool currentActive = false;
        int active = 0;
        bool arrayCell = false;
        bool enabled = false;
        const Node *reference = nullptr;
        QPointer<QWidget> parent;
        QPalette parentPalette;
        QPalette application;
        QPalette classApplication;
        QPalette::ColorRole backgroundRole = QPalette::NoRole;
        QPalette widgetPalette;
        bool widgetFill = false;
        QPalette editPalette;
        bool editFill = false;
    };
    ColorStep colorStepInputs(const QColor &foreground, const QColor &background,
                              bool currentActive) const;
    void onValidationTimer();
    void applySelectionColors() const;
    std::array<QWidget *, 2> selectionWidgets() const;

    QPointer<View> m_view;
    Shared<FormElement> m_formElement;
    Shared<Decoration> m_decoration;
    QPointer<QWidget> m_widget;
    QPointer<QLineEdit> m_lineEdit;
    int m_pixelWidth = -1;
    int m_pixelHeight = -1;
    bool m_readOnly = false;
    bool m_alignmentPending = false;
    bool m_colorsPending = false;
    bool m_current = false;
    bool m_fontPending = false;
    int m_active = 2;
    bool m_stylePending = false;
    bool m_cursorPending = false;
    bool m_readOnlyPending = false;
    bool m_construct = false;
    bool m_notCurrentAtChange = false;
    bool m_reverse = false;
    QColor m_selectionHighlight;
    QColor m_selectionText;
    mutable std::optional<ColorStep> m_lastColorStep;
    int m_deferredTimer = 0;
    int m_validationTimer = 0;
    QString m_lastValueText;
    QContextMenuEvent *m_pendingContextMenu = nullptr;
    TablePrivate *m_table = nullptr;
};

// A node's width of its grid width in characters and height of its grid
// height in lines, in the given font.
int nodePixelWidth(const Node *node, const QFontMetrics &metrics);
int nodePixelHeight(const Node *node, const QFontMetrics &metrics);

// The lookup behind the fields' presentation-style attributes: element tag,
// style classes and pseudo-state. The View's style registry answers; tests
// install a double.
using FieldStyleLookup =
    std::function<QString(int attribute, const char *tag, const QString &styleClasses, int state)>;
void setFieldStyleLookup(FieldStyleLookup lookup);
QString lookupFieldStyle(View *view, int attribute, const char *tag, const QString &styleClasses,
                         int state);
