// The editor of TextEdit fields: plain or rich text for its controller, the
// HTML form of the value the runtime receives, spelling underlines and
// suggestions, the Find entry, and the input rules (length and column limits,
// the runtime's character set, case shift, overwrite typing, filtered paste
// and drop, the navigation keys that stay inside).
#pragma once

#include <QAccessibleWidget>
#include <QPointer>
#include <QTextBrowser>

class Decoration;
class FHunspell;
class FTextEdit;
class FormElement;
class SpellSyntaxHighlighter;
class View;
class WSyntaxHighlighter;
class WTextEditWithSearch;

class WTextEdit : public QTextBrowser
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text)
    Q_PROPERTY(QString selectedText READ selectedText)
    Q_PROPERTY(int anchorPosition READ anchorPosition)
    Q_PROPERTY(QString paletteForegroundColor READ paletteForegroundColor)
    Q_PROPERTY(QString paletteBackgroundColor READ paletteBackgroundColor)
    Q_PROPERTY(QString wrapPolicy READ wrapPolicy)
    Q_PROPERTY(QString cursorParagraph READ cursorParagraph)
    Q_PROPERTY(QString cursorPosition READ cursorPosition)
    Q_PROPERTY(int realCursorPosition READ realCursorPosition)
    Q_PROPERTY(int realBackgroundRole READ getRealBackgroundRole)
    Q_PROPERTY(int nbToHTMLCall READ getNbToHTMLCall)
    Q_PROPERTY(bool spellCheckerReady READ isSpellCheckerReady)
    Q_PROPERTY(int spellingErrorCount READ spellingErrorCount)
    Q_PROPERTY(int maxUCWidth READ getMaxUCWidth)
    Q_PROPERTY(int ucWidth READ getUCWidth)

public:
    WTextEdit(QWidget *parent, const QString &name, FTextEdit *controller);
    ~WTextEdit() override;

    FTextEdit *getFTextEdit() const;

    // Shows a value as plain text, HTML or either, by the field's textFormat.
    void setText(const QString &text);
    // The value: plain text, or for a rich field the HTML with every UTF-16
    // unit of 128 or more written as a numeric entity.
    QString text() const;
    // The HTML, regenerated only after a change.
    QString toHtml() const;
    void setReadOnly(bool readOnly);

    QString selectedText() const;
    int anchorPosition() const;
    QString paletteForegroundColor() const;
    QString paletteBackgroundColor() const;
    QString wrapPolicy() const;
    QString cursorParagraph() const;
    QString cursorPosition() const;
    int cursorPositionInt() const;
    int realCursorPosition() const;
    int getRealBackgroundRole() const { return 9; }
    int getNbToHTMLCall() const { return m_htmlCount; }
    bool isSpellCheckerReady() const { return m_spellReady; }
    int spellingErrorCount() const;
    int getMaxUCWidth() const;
    int getUCWidth() const;
    SpellSyntaxHighlighter *spellHighlighter() const { return m_spellHighlighter; }
    WSyntaxHighlighter *syntaxHighlighter() const { return m_syntaxHighlighter; }
    FHunspell *dictionary() const { return m_dictionary; }
    const QString &spellSpecification() const { return m_spellSpecification; }

    // --- input rules ---
    int MBStringLength(const QString &text) const;
    // Trims text from its end until it fits the length and column limits.
    void checkMax(QString &text);
    bool maxReached(QString typed);
    QString checkCharMap(const QString &text) const;
    void selectNextOVRChar();
    bool handleLocalAccelerators(QKeyEvent *event);
    // An active "dialogtouched" action waits in the field's window.
    bool touchDetectionOn() const;
    // Pastes the text through the input rules, as a drop or paste would.
    void insertText(const QString &text);

    // --- drag ---
    bool hasDragActive() const;
    void deleteAfterDrag() { m_deleteAfterDrag = true; }
    void checkDragEnded(int previousCount);

    // The spelling entries of the context menu for the word at a document
    // position: the word and its first index in its block; empty when none.
    QString spellWordAt(int position, int *start) const;
    // The suggestions offered for a word, empty when the word needs none
    // (too short, known, no dictionary, read-only); whether "Add to
    // Dictionary" is offered goes to offered.
    QStringList spellingEntries(const QString &word, bool *offered) const;
    void replaceWord(int blockPosition, int start, int length, const QString &replacement);
    void addToDictionary(const QString &word);

signals:
    void dragEnded();

public slots:
    void setSpell(FHunspell *dictionary);
    virtual void setAlignment(Qt::Alignment alignment);
    void updateLocalActionViews();
    void contentChanged();

protected:
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    FormElement *formElement() const;
    Decoration *decoration() const;
    View *fieldView() const;
    WTextEditWithSearch *frame() const;
    QString textFormat() const;
    bool isRich() const;
    void rebuildHtml() const;
    int columnLimit() const;
    void sendKey(QKeyEvent *event, Qt::KeyboardModifiers modifiers, const QString &text,
                 bool autoRepeat, int count);
    void openLink(const QUrl &url);
    void dropDictionary();
    int dragChildCount() const;
    void logFocusEvent(const QFocusEvent *event, const char *function, int line) const;

    WSyntaxHighlighter *m_syntaxHighlighter = nullptr;
    QPointer<FTextEdit> m_controller;
    QString m_spellSpecification;
    SpellSyntaxHighlighter *m_spellHighlighter = nullptr;
    FHunspell *m_dictionary = nullptr;
    mutable int m_htmlCount = 0;
    int m_dragCount = 0;
    mutable QString m_html;
    mutable bool m_htmlStale = false;
    bool m_spellReady = false;
    bool m_deleteAfterDrag = false;
    bool m_inMouseMove = false;
    bool m_resending = false;
};

// What assistive tools read of a text editor: its name, description and
// plain text, only while it is shown.
class AccessibleTextEdit : public QAccessibleWidget
{
public:
    explicit AccessibleTextEdit(QWidget *widget);
    QString text(QAccessible::Text type) const override;
};

QAccessibleInterface *accessibleTextEditFactory(const QString &className, QObject *object);
