// The single-line text widget of Edit fields: the runtime's length and width
// limits, case shift, the runtime's character set, pictures (input masks),
// overwrite typing, the automatic move to the next field, filtered paste and
// drop, and the focus rules of a field that the runtime makes current.
#pragma once

#include <QBasicTimer>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>

class FWidget;
class FormElement;
class Decoration;
class View;

class WLineEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(QString markedText READ selectedText)
    Q_PROPERTY(bool edited READ isModified)
    Q_PROPERTY(int maxUCWidth READ maxUCWidth)
    Q_PROPERTY(int ucWidth READ ucWidth)
    Q_PROPERTY(int pasteCount READ pasteCount WRITE setPasteCount)
    Q_PROPERTY(int cutCount READ cutCount WRITE setCutCount)

public:
    explicit WLineEdit(QWidget *parent = nullptr, const QString &name = QString(),
                       FWidget *controller = nullptr);
    ~WLineEdit() override;

    FWidget *controller() const;
    // Set by setWidgetFocus whenever it is asked to focus this line edit,
    // cleared by the render pass once the field is no longer current; while
    // clear, a focus the edit kept is given up first.
    bool focusGiven() const { return m_focusGiven; }
    void setFocusGiven(bool on) { m_focusGiven = on; }

    // The form element of the field: the controller's, else the node to
    // which the View maps this line edit or its nearest mapped parent.
    FormElement *formElement() const;

    // The field's maximum length as the runtime counts it; -1 until set.
    int ownMaxLength() const { return m_maxLength; }
    void setOwnMaxLength(int length) { m_maxLength = length; }

    // The decoration's picture; empty without one.
    QString picture() const;
    // In picture mode for typing (Input dialogs) or for paste and display
    // (anything but Construct).
    bool pictureTyping() const;
    bool picturePasting() const;

    void setValueText(const QString &value);
    void setTextKeepingCursor(const QString &text);
    int rememberedCursor() const { return m_rememberedCursor; }
    void setRememberedCursor(int cursor) { m_rememberedCursor = cursor; }
    void restoreCursorPosition();
    void setSelectionRange(int start, int length);
    void resetSelection();
    void setReadOnly(bool readOnly);
    bool ownReadOnly() const { return m_readOnly; }
    // The editor of a spin box keeps the spin box's validator: setReadOnly
    // then neither installs nor removes one.
    bool keepsOwnValidator() const { return m_keepsOwnValidator; }
    void setKeepsOwnValidator(bool on) { m_keepsOwnValidator = on; }
    // The field's window was shown as an MDI child when the edit was made.
    bool inMdiChild() const { return m_inMdiChild; }
    void pasteClipboard();
    void insertFiltered(const QString &text);
    bool hasDragActive() const;
    // The owner let go of the line edit while a drag ran from it: it
    // deletes itself once the drag has ended.
    void deleteAfterDrag() { m_deleteAfterDrag = true; }
    // Cut of the selection in picture mode.
    void cutSelection();
    void setPictureCursor(int position, int length);
    // Key handling after the accelerators; false when a converted copy of
    // the key was sent instead.
    bool processKey(QKeyEvent *event);

    int maxUCWidth() const;
    int ucWidth() const;
    int pasteCount() const { return m_pasteCount; }
    void setPasteCount(int count) { m_pasteCount = count; }
    int cutCount() const { return m_cutCount; }
    void setCutCount(int count) { m_cutCount = count; }

signals:
    void dragEnded();

public slots:
    // The copy, cut and paste actions follow this field while it has the
    // focus or is the current field.
    void updateLocalActionViews();
    void onTextChanged(const QString &text);
    void changeSelectionColor();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    Decoration *decoration() const;
    View *fieldView() const;
    QString dialogType() const;
    bool isCurrentField() const;
    void handleMouseFocus(QMouseEvent *event);
    void handlePictureInput(const QString &picture, QKeyEvent *event, const QString &typed);
    void insertIntoPicture(const QString &text, const QString &picture);
    // Sends a copy of event with text to this widget, guarded.
    void resend(QKeyEvent *event, const QString &text);
    int encodedLength(const QString &text) const;
    QString shifted(const QString &text) const;

    QPointer<FWidget> m_controller;
    int m_rememberedCursor = 0;
    bool m_readOnly = false;
    bool m_keepsOwnValidator = false;
    bool m_inMdiChild = false;
    bool m_focusGiven = false;
    bool m_highlightChanged = false;
    bool m_resending = false;
    bool m_deleteAfterDrag = false;
    QValidator *m_validator = nullptr;
    int m_maxLength = -1;
    int m_dragCount = 0;
    int m_dragCountAtPress = 0;
    QPoint m_pressPosition{-1, -1};
    int m_autoNextTimer = 0;
    int m_savedSelectionStart = -1;
    int m_savedSelectionEnd = -1;
    int m_pasteCount = 0;
    int m_cutCount = 0;
    QBasicTimer m_doubleClickTimer;
};

// Trims input that would pass the field's length or width limits; never
// rejects.
class MaxLengthValidator : public QValidator
{
    Q_OBJECT

public:
    MaxLengthValidator(FWidget *controller, WLineEdit *edit);
    State validate(QString &input, int &position) const override;

private:
    QPointer<FWidget> m_controller;
    QPointer<WLineEdit> m_edit;
};

// The line edit has the focus, or its parent has it and the field is a
// ComboBox.
bool lineEditHasFocus(QLineEdit *lineEdit);

// Navigation keys (Left, Right, Home, End, Delete, Backspace) that act inside
// the text rather than as accelerators, after the style's localAccelerators.
bool keepsKeyInField(const QKeyEvent *event, const QString &localAccelerators, int cursor,
                     int textLength);

// Pictures: "X" any character, "A" a letter, "#" a digit; anything else is a
// literal that the user cannot change.
bool isPicturePlaceholder(const QString &picture, int index);
bool pictureAccepts(const QString &picture, const QString &text, int index);
QString pictureTemplate(const QString &picture);
// Double-width characters that a picture never takes.
bool containsPictureRefusedCharacter(const QString &text);
