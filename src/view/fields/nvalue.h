// View class of the "Value" element: one cell of a table column or of a
// screen array. It owns the cell's field controller and, while the table
// view edits the cell, holds the cell editor; the runtime's changes go to
// both. Its index is its position in its ValueList: Value i stands for
// program row offset + i.
#pragma once

#include "view/aui/auivalue.h"
#include "view/fields/fwidget.h"

#include <QColor>
#include <QPointer>

#include <utility>

class FWidget;

class NValue : public AuiValue
{
    Q_OBJECT

public:
    NValue(View *view, const NodePointer &parent, int id);
    ~NValue() override;

    // The TableColumn or Matrix above the ValueList; null without one.
    Node *container() const { return m_container.get(); }
    // A Value that measures the cells of an array whose list is empty stands
    // right under the array, which is its container.
    void setContainer(const NodePointer &container);
    // The array node: the Matrix, or the Table above the column.
    Node *arrayNode() const;
    // The Table above a TableColumn cell; null otherwise.
    Node *tableNode() const;
    // The position in the ValueList (0 without one).
    int index() const;
    // A Value's page row is its place in the list; one outside any list
    // keeps the row it was given.
    int rowIndex() const override;
    // offset + index.
    int programRow() const;
    // True for the 1st, 3rd, 5th ... row of the array.
    bool isEvenRow() const;
    int stylePseudoState() const;

    // The editor the table view opened on the cell; null when none.
    FWidget *cellEditor() const { return m_cellEditor.data(); }
    void attachTableEditor(FWidget *editor);
    void releaseTableEditor();
    // The Value's controller follows the active rule of its array.
    void applyActiveState(const QString &value);
    // One value of a multi-value paste.
    void pasteValue(const QString &text);
    // Sets the cell's value as if the user had typed it into the current
    // cell: the runtime gets it with the next events.
    void setValueFromClient(const QString &text);

    // A click asks for this cell: a screen array's cell reports it to its
    // matrix.
    void requestFocus(int cursor) override;

    // --- Node ---
    // A screen array's cell in field mode: its place in the enclosing grid.
    int getPosX() const override;
    int getPosY() const override;
    void removing() override;
    void attributeChanged(const char *name, const QString &value) override;
    bool handleKey(QKeyEvent *event) override;
    void afterUpdateDone() override;
    void takeFocus() override;
    void applyCursor() override;
    void editCopy() override;
    void editCut() override;
    void editPaste() override;
    bool isEditable() const override;
    bool keepsInputForIdleAction() const override;
    void setInsertMode(bool on) override;
    void askForValueValidation(bool ask) override;
    QString qaObjectName() const override;
    void afterUpdate() override;
    void createView() override;
    void applyStyle(int *state = nullptr) override;
    void applyColors(const QColor &foreground, const QColor &background) override;
    void styleAttribute(QString &value, int attribute, int *state) override;
    bool isHidden() const override;
    QString effectiveDialogType() const override;
    bool isDialogTypeSet() const override;
    bool isArrayCell() const override { return m_itemViewCell; }
    // A cell drawn by an item view: the view's own copy entries stand for
    // the field's.
    bool suppressesFieldEntries() const override { return m_itemViewCell; }
    void scheduleShow() override;
    void showWidget() override;
    void hideWidget() override;
    bool setPixmap(const QPixmap &pixmap, const QString &name, bool apply,
                   Node::pixmapType type) override;
    void setSVG(const QByteArray &data, const QString &name, bool apply,
                Node::pixmapType type) override;
    void setSVGByFile(const QString &file, const QString &name, bool apply,
                      Node::pixmapType type) override;
    void applyFont(int *state) override;
    bool transparentByDefault() const override;
    void replayPendingContextMenu() override;
    // The container's screen record.
    bool hasScreenRecord() const override;
    bool isSetScreenRecord() const override;
    NodePointer arrayContainer() override { return NodePointer(arrayNode()); }

private:
    class TableEditorListener;

    bool computeItemViewCell() const;
    bool isPasswordCell() const;
    // The editor while the table view edits the cell, else the field's.
    FWidget *serving() const;
    // The Value at the array's current row (and column, for a table).
    Node *currentArrayValue() const;
    // An Input table's ButtonEdit or DateEdit cell shows its image only in
    // its editor.
    bool showsNoImage() const;

    NodePointer m_container;
    QPointer<FWidget> m_cellEditor;
    bool m_itemViewCell = false;
    bool m_showPending = false;
    // Text and background of the highlight a field-mode cell shows.
    std::pair<QColor, QColor> m_fieldHighlight;
};
