// View class of the "TableColumn" element: one column of a table. Its
// attributes become header and column state of the table view; the ones
// that concern the cells go on to the Values of the buffer.
#pragma once

#include "view/aui/auitablecolumn.h"

class NTable;

class NTableColumn : public AuiTableColumn
{
    Q_OBJECT

public:
    NTableColumn(View *view, const NodePointer &parent, int id);
    ~NTableColumn() override;

    NTable *table() const;
    // The header's visual position of the column; the index without one.
    int visualIndex() const;
    // The user hides or shows the column: the runtime is asked.
    void setHiddenByUser(bool hide);
    // Writes the user's width, visibility and position of the column.
    void saveSettings();
    // The width the view gives the column: the stored one, else the
    // design width, else the cell width.
    int resolvedWidth();

    int designWidth = -1;
    int storedPixelWidth = -1;
    int visualColumn = 0;
    int storedDecorationWidth = 0;
    int effectiveWidth = -1;
    int initialHidden = 0;
    int initialTabIndex = 0;

    // --- Node ---
    void setDefaultAttributes() override;
    void attributeChanged(const char *name, const QString &value) override;
    int getBufferSize() const override;
    void afterUpdateDone() override;
    void insertChildWidget(const NodePointer &child, int flag = 0) override;
    void createView() override;
    void valueFocused(const NodePointer &value, int cursor, int cursor2) override;
    int columnIndex() const override;

private:
    void applyUnsizable(bool unsizable);
    // The column's key prefix in the table's settings group.
    QString settingsPrefix() const;
    // Reads the stored width and visibility; gives the start hidden state
    // and whether the stored layout applies.
    bool restoreSettings(bool *startHidden);
    // Column attributes that the cells take: the first bufferSize Values.
    void forwardToValues(const char *name, const QString &value);

    bool m_headerTextPending = false;
    bool m_rememberSettings = false;
    bool m_visibilityChangedByUser = false;
    bool m_activeChanged = false;
    bool m_dialogTypeChanged = false;
};
