// Controller of a TextEdit field: drives the editor inside its frame (search
// bar and rich-text tool box around it), reports the value and the cursor
// (mapped to the HTML source for rich text), keeps Return, Tab and the search
// keys or hands them to the runtime, and runs the rich-text commands.
#pragma once

#include "view/fields/fwidget.h"

#include <QFont>
#include <QTextCharFormat>
#include <QTextListFormat>

class QLineEdit;
class WTextEdit;
class WTextEditWithSearch;

class FTextEdit : public FWidget
{
    Q_OBJECT

public:
    FTextEdit(View *view, const Shared<FormElement> &formElement,
              const Shared<Decoration> &decoration, QWidget *parent);
    ~FTextEdit() override;

    WTextEdit *editor() const;
    WTextEditWithSearch *frame() const;
    bool isRichText() const { return m_richText; }
    bool ignoresCursor() const { return m_ignoreCursor; }
    bool contextMenuOpen() const { return m_contextMenuOpen; }
    const QFont &formatFont() const { return m_formatFont; }

    void updateAttribute(const char *name, const QString &value) override;
    bool hasFocus() const override;
    void editCopy() const override;
    void editCut() override;
    void editPaste() override;
    void setFrame(bool on) override;
    void setBackgroundColor(const QColor &color) override;
    void askForValueValidation(bool sendCursor) const override;
    void setReadOnly(bool readOnly) override;
    void resetInputState() override;
    void doApplyColor(const QColor &foreground, const QColor &background) const override;
    void afterUpdateDone() override;
    void setBackgroundPixmap(const QPixmap &pixmap, bool framesOnly) override;
    void applyCursor() override;
    void setInsertMode(bool insert) override;
    bool handleNavigationKey(QKeyEvent *event) override;
    int getPixelWidth() const override;
    int getPixelHeight() const override;
    void updateAlignment() const override;
    void updateAccessibility(const QString &name, const QString &description) override;
    void updatePlaceholder(const QString &placeholder) override;

    // Minimum sizes, cached until the next batch of attribute updates.
    int sizeHintWidth();
    int sizeHintHeight();
    // A document position of the editor as the runtime counts it: mapped to
    // the HTML source for a rich field.
    int runtimePosition(int plainPosition) const;

    // Rich-text queries of the tool box and the local actions.
    bool isListBullet() const;
    bool isListDecimal() const;
    bool isBold() const;
    bool isItalic() const;
    bool isUnderline() const;
    Qt::Alignment paragraphAlignment() const;
    void richTextApplyList(QTextListFormat::Style style);
    void mergeCharFormat(const QTextCharFormat &format);
    // The font size steps of the tool box.
    static int nextLargerFontSize(int size);
    static int nextSmallerFontSize(int size);
    // Runs a rich-text command by its local action name; false for another.
    bool performRichTextAction(const QString &name);

    // The one line edit, made on first use, that measures line heights.
    static QLineEdit *sharedMeasuringLineEdit();

public slots:
    void copyToClipboard() const override;
    void currentCharFormatChanged(const QTextCharFormat &format);
    void richTextBold();
    void richTextUnderline();
    void richTextItalic();
    void richTextAlignLeft();
    void richTextAlignRight();
    void richTextAlignCenter();
    void richTextAlignJustify();
    void richTextListBullet();
    void richTextListDecimal();
    void richTextIncreaseFontSize();
    void richTextDecreaseFontSize();
    void richTextIncreaseIndent();
    void richTextDecreaseIndent();
    void updateREViews();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool handleKeyPress(QKeyEvent *event);
    // Inserts a line feed or tab as the field's wantReturns or wantTabs say.
    bool insertWantedKey(QKeyEvent *event, bool wanted, const QString &text);
    void setFontSize(int size);
    void changeIndent(int delta);
    bool notEditable() const;
    QString currentValue() const;
    bool scrollBarsInclude(const char *which) const;

    QFont m_formatFont;
    bool m_richText = false;
    bool m_ignoreCursor = false;
    bool m_contextMenuOpen = false;
    bool m_tableItemSync = true;
    bool m_cursorPending = false;
    int m_minimumWidth = -1;
    int m_minimumHeight = -1;
    QPointer<WTextEditWithSearch> m_frame;
};
