// The terminal settings dialog described as data: a box of control groups,
// each under a panel path, each holding its controls in order. The panel
// builders fill a box; the settings widget renders it and calls each
// control's handler, which moves values between the control and the store.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

class ConfigWidget;
struct panel_control;
struct settings_store;

union int_or_pointer {
    intptr_t i;
    void *p;
};

inline int_or_pointer I(intptr_t i)
{
    int_or_pointer value;
    value.i = i;
    return value;
}

inline int_or_pointer P(void *p)
{
    int_or_pointer value;
    value.p = p;
    return value;
}

// The events a handler is called with.
enum {
    EVENT_REFRESH = 0,   // put the store's value into the control
    EVENT_ACTION = 1,    // a button pressed, a list item double-clicked
    EVENT_VALCHANGE = 2, // the user edited the control
    EVENT_SELCHANGE = 3, // the list selection moved
    EVENT_CALLBACK = 4,  // a chooser the control opened has finished
};

using control_handler = void (*)(panel_control *ctrl, ConfigWidget *dialog, settings_store *store,
                                 int event);

enum control_kind {
    CTRL_TEXT = 0,
    CTRL_EDITBOX = 1,
    CTRL_RADIO = 2,
    CTRL_CHECKBOX = 3,
    CTRL_BUTTON = 4,
    CTRL_LISTBOX = 5,
    CTRL_COLUMNS = 6,
    CTRL_FILESELECT = 7,
    CTRL_FONTSELECT = 8,
    CTRL_TABDELAY = 9,
};

// How an edit box shows the integer it edits.
struct edit_field_format
{
    enum { TEXT = 0, INTEGER = 1, SCALED = 2 } form;
    // Shown number = stored integer / scale.
    double scale;
};

extern const edit_field_format edit_format_text;
extern const edit_field_format edit_format_integer;
// Seconds shown, milliseconds stored.
extern const edit_field_format edit_format_milliseconds;
// Stop bits shown, half-bits stored.
extern const edit_field_format edit_format_halves;

struct text_fields
{
    bool wrap;
};

struct editbox_fields
{
    char shortcut;
    int percentwidth;
    bool password;
    // A combo box with a list of suggestions.
    bool has_list;
};

struct radio_fields
{
    // 0: each button has its own, in shortcuts.
    char shortcut;
    int ncolumns;
    int nbuttons;
    char **buttons;
    char *shortcuts;
    int_or_pointer *buttondata;
};

struct checkbox_fields
{
    char shortcut;
};

struct button_fields
{
    char shortcut;
    bool isdefault;
    bool iscancel;
};

struct listbox_fields
{
    char shortcut;
    // 0: a drop-down list.
    int height;
    bool draglist;
    int multisel;
    int percentwidth;
    // 0: one column; otherwise the items are tab-separated columns.
    int ncols;
    int *percentages;
    bool hscroll;
};

struct columns_fields
{
    int ncols;
    // Absent for one column.
    int *percentages;
};

struct fileselect_fields
{
    char shortcut;
    const char *filter;
    bool for_writing;
    char *title;
    bool just_button;
};

struct fontselect_fields
{
    char shortcut;
};

struct tabdelay_fields
{
    panel_control *target;
};

struct panel_control
{
    int kind;
    char *label;
    bool delay_taborder;
    // First column in the low 16 bits, span minus one in the high 16 bits.
    int column;
    control_handler handler;
    int_or_pointer context;
    int_or_pointer context2;
    const char *helpctx;
    panel_control *align_next_to;
    union {
        text_fields text;
        editbox_fields editbox;
        radio_fields radio;
        checkbox_fields checkbox;
        button_fields button;
        listbox_fields listbox;
        columns_fields columns;
        fileselect_fields fileselect;
        fontselect_fields fontselect;
        tabdelay_fields tabdelay;
    };
};

struct control_group
{
    // Elements separated by "/"; the empty path holds the action buttons.
    char *path;
    // Absent for a panel's title group.
    char *name;
    char *title;
    int ncolumns;
    std::size_t ncontrols;
    std::size_t ctrlsize;
    panel_control **ctrls;
};

using owned_release = void (*)(void *block);

// A block handlers share, released with the box by its own function.
struct owned_block
{
    void *block;
    owned_release release;
};

struct settings_box
{
    std::size_t ngroups;
    std::size_t groupsize;
    control_group **groups;
    std::size_t nfrees;
    std::size_t freesize;
    owned_block *frees;
};

settings_box *new_settings_box();
// Groups, controls and owned blocks, each block through its release function.
void free_settings_box(settings_box *box);

int find_group_position(settings_box *box, const char *path);
control_group *add_panel_title(settings_box *box, const char *path, const char *title);
control_group *get_group(settings_box *box, const char *path, const char *name, const char *title);
void *allocate_owned(settings_box *box, std::size_t size, owned_release release);
void release_owned(void *block);

panel_control *new_control(control_group *group, int kind, const char *helpctx,
                           control_handler handler, int_or_pointer context);
// Percentages follow as ints, count of them unless count is 1.
panel_control *add_columns(control_group *group, int count, ...);
panel_control *add_edit_box(control_group *group, const char *label, char shortcut, int percent,
                            const char *helpctx, control_handler handler, int_or_pointer context,
                            int_or_pointer context2);

// One entry of a radio group's button list: a label, a shortcut or a value.
struct radio_entry
{
    enum { LABEL, SHORTCUT, VALUE } what;
    const char *label;
    char shortcut;
    int_or_pointer value;

    radio_entry(const char *text)
        : what(LABEL)
        , label(text)
        , shortcut(0)
        , value(I(0))
    {}
    radio_entry(std::nullptr_t)
        : what(LABEL)
        , label(nullptr)
        , shortcut(0)
        , value(I(0))
    {}
    radio_entry(char c)
        : what(SHORTCUT)
        , label(nullptr)
        , shortcut(c)
        , value(I(0))
    {}
    radio_entry(int_or_pointer v)
        : what(VALUE)
        , label(nullptr)
        , shortcut(0)
        , value(v)
    {}
    // A bare number would read as a shortcut: values are written I(n).
    radio_entry(int) = delete;
};
// The entries are read up to an absent label: (label, value) each with a group
// shortcut, (label, shortcut, value) with shortcut 0.
panel_control *add_radio_buttons(control_group *group, const char *label, char shortcut,
                                 int ncolumns, const char *helpctx, control_handler handler,
                                 int_or_pointer context,
                                 std::initializer_list<radio_entry> entries);
panel_control *add_check_box(control_group *group, const char *label, char shortcut,
                             const char *helpctx, control_handler handler, int_or_pointer context);
panel_control *add_push_button(control_group *group, const char *label, char shortcut,
                               const char *helpctx, control_handler handler,
                               int_or_pointer context);
panel_control *add_list_box(control_group *group, const char *label, char shortcut,
                            const char *helpctx, control_handler handler, int_or_pointer context);
panel_control *add_drop_list(control_group *group, const char *label, char shortcut, int percent,
                             const char *helpctx, control_handler handler, int_or_pointer context);
panel_control *add_drag_list(control_group *group, const char *label, const char *helpctx,
                             control_handler handler, int_or_pointer context);
// Bound to the file-setting handler; context is the setting's key.
panel_control *add_file_selector(control_group *group, const char *label, char shortcut,
                                 const char *filter, bool for_writing, const char *title,
                                 const char *helpctx, int_or_pointer context);
panel_control *add_font_selector(control_group *group, const char *label, char shortcut,
                                 const char *helpctx, control_handler handler,
                                 int_or_pointer context);
panel_control *add_text(control_group *group, const char *label, const char *helpctx);
panel_control *add_tab_delay(control_group *group, panel_control *target);

// The shortcut character of a control, 0 for none or for a kind without one.
char control_shortcut(const panel_control *ctrl);
