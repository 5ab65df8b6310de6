// The frame of a TextEdit field: the editor, an optional search bar under it
// and an optional rich-text tool box, docked above it or sliding open over
// its top edge.
#pragma once

#include "ui_wtexteditsearch.h"

#include <QColor>
#include <QFrame>
#include <QPointer>
#include <QTextDocument>

class FTextEdit;
class QToolButton;
class QKeyEvent;
class WTextEdit;

// Widget and generated form in one, so its controls are reached as members. The constructor leaves
// it empty; the members are usable only after createSearchBox has run setupUi.
class WTextEditSearch : public QFrame, public Ui::WTextEditSearch
{
    Q_OBJECT

public:
    explicit WTextEditSearch(QWidget *parent = nullptr);
};

// The editor, bar and tool box are Qt children and die with the frame. The controller is not
// owned.
class WTextEditWithSearch : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text)
    Q_PROPERTY(QString selectedText READ selectedText)
    Q_PROPERTY(QString paletteForegroundColor READ paletteForegroundColor)
    Q_PROPERTY(QString paletteBackgroundColor READ paletteBackgroundColor)
    Q_PROPERTY(QString wrapPolicy READ wrapPolicy)
    Q_PROPERTY(QString cursorParagraph READ cursorParagraph)
    Q_PROPERTY(QString cursorPosition READ cursorPosition)

public:
    WTextEditWithSearch(QWidget *parent, const QString &name, FTextEdit *controller);
    ~WTextEditWithSearch() override;

    WTextEdit *editor() const { return m_editor; }
    // Null until createSearchBox has been called.
    WTextEditSearch *searchBox() const { return m_searchBox; }
    QFrame *toolBox() const { return m_toolBox; }
    bool integratedSearch() const { return m_integratedSearch; }
    // Only stores the flag. With it set, setReadOnly closes a visible bar; the bar itself is not
    // created here.
    void setIntegratedSearch(bool on) { m_integratedSearch = on; }
    bool toolBoxFloating() const { return m_toolBoxFloating; }
    // The height of the open floating box; stays 0 for a docked one.
    int toolBoxHeight() const { return m_toolBoxHeight; }
    // The thirteen buttons in their order (bold first); empty without a box.
    QList<QToolButton *> toolButtons() const;

    void createSearchBox();
    // Only the first call counts; a later one with another docked value changes nothing.
    void createRichTextToolBox(bool docked);
    // One search step: the searched text is text, else the bar's.
    void searchText(int findFlags, bool fromSelectionEnd, const QString &text);
    // Takes a snapshot, so it has to be called again after the focus, the cursor or the format
    // changes.
    void updateRichTextButtons();
    // Slides a floating box shut; a docked one is left as it is.
    void collapseToolBox();
    // Opens a floating, enabled, collapsed tool box.
    void expandToolBox();
    void setInactiveSelectionColors(bool restore);
    void setReadOnly(bool readOnly);

    QString text() const;
    QString selectedText() const;
    QString paletteForegroundColor() const;
    QString paletteBackgroundColor() const;
    QString wrapPolicy() const;
    QString cursorParagraph() const;
    QString cursorPosition() const;
    // F3 searches on, Shift+F3 back; false for any other key.
    bool searchStepKey(const QKeyEvent *key);

public slots:
    void showSearch();
    void closeSearch();
    void searchNext();
    void searchPrevious();
    void searchTextChanged(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QToolButton *addToolButton(const QString &name, bool checkable, const QString &icon,
                               const char *slot);
    void addSeparator();
    QTextDocument::FindFlags findFlags() const;

    WTextEdit *m_editor = nullptr;
    WTextEditSearch *m_searchBox = nullptr;
    QWidget *m_searchContainer = nullptr;
    QFrame *m_toolBox = nullptr;
    // Turns null if the controller is destroyed first, so it is checked before use.
    QPointer<FTextEdit> m_controller;
    bool m_integratedSearch = false;
    // True while keyPressEvent hands a key to the editor.
    bool m_forwardingKey = false;
    QColor m_inactiveHighlight;
    QColor m_inactiveHighlightedText;
    // The style to give back to the editor when the bar closes; the editor's own is 0 while the
    // bar shows.
    int m_editorFrameStyle = 0;
    // The button pointers are null until createRichTextToolBox fills them in.
    QToolButton *m_bold = nullptr;
    QToolButton *m_italic = nullptr;
    QToolButton *m_underline = nullptr;
    QToolButton *m_alignLeft = nullptr;
    QToolButton *m_alignCenter = nullptr;
    QToolButton *m_alignRight = nullptr;
    QToolButton *m_justify = nullptr;
    QToolButton *m_bulletList = nullptr;
    QToolButton *m_decimalList = nullptr;
    QToolButton *m_increaseIndent = nullptr;
    QToolButton *m_decreaseIndent = nullptr;
    QToolButton *m_increaseFontSize = nullptr;
    QToolButton *m_decreaseFontSize = nullptr;
    int m_toolBoxHeight = 0;
    bool m_toolBoxCreated = false;
    // Means something only once m_toolBox exists; the default says nothing about a box being
    // there.
    bool m_toolBoxFloating = true;
};
