#include "terminal/settingsbox.h"

#include "terminal/settingsmemory.h"
#include "terminal/valuehandlers.h"

#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

const edit_field_format edit_format_text = {edit_field_format::TEXT, 0.0};
const edit_field_format edit_format_integer = {edit_field_format::INTEGER, 1.0};
const edit_field_format edit_format_milliseconds = {edit_field_format::SCALED, 1000.0};
const edit_field_format edit_format_halves = {edit_field_format::SCALED, 2.0};

namespace {

char *copyOrAbsent(const char *text)
{
    return text ? duplicate_text(text) : nullptr;
}

// INT_MAX for the same path; otherwise the path elements the two share.
int pathMatch(const char *a, const char *b)
{
    int elements = 0;
    for (std::size_t i = 0;; ++i) {
        const bool endA = a[i] == '/' || a[i] == '\0';
        const bool endB = b[i] == '/' || b[i] == '\0';
        if (endA && endB)
            ++elements;
        if (a[i] != b[i])
            return elements;
        if (a[i] == '\0')
            return INT_MAX;
    }
}

control_group *insertGroup(settings_box *box, std::size_t position, const char *path,
                           const char *name, const char *title, int ncolumns)
{
    box->groups = static_cast<control_group **>(
        grow_array(box->groups, &box->groupsize, sizeof(control_group *), box->ngroups, 1, false));
    std::memmove(box->groups + position + 1, box->groups + position,
                 (box->ngroups - position) * sizeof(control_group *));
    auto *group = static_cast<control_group *>(checked_alloc(1, sizeof(control_group)));
    group->path = duplicate_text(path);
    group->name = copyOrAbsent(name);
    group->title = copyOrAbsent(title);
    group->ncolumns = ncolumns;
    group->ncontrols = 0;
    group->ctrlsize = 0;
    group->ctrls = nullptr;
    box->groups[position] = group;
    ++box->ngroups;
    return group;
}

void freeControl(panel_control *ctrl)
{
    std::free(ctrl->label);
    switch (ctrl->kind) {
    case CTRL_RADIO:
        for (int i = 0; i < ctrl->radio.nbuttons; ++i)
            std::free(ctrl->radio.buttons[i]);
        std::free(ctrl->radio.buttons);
        std::free(ctrl->radio.shortcuts);
        std::free(ctrl->radio.buttondata);
        break;
    case CTRL_LISTBOX:
        std::free(ctrl->listbox.percentages);
        break;
    case CTRL_COLUMNS:
        std::free(ctrl->columns.percentages);
        break;
    case CTRL_FILESELECT:
        std::free(ctrl->fileselect.title);
        break;
    default:
        break;
    }
    std::free(ctrl);
}

panel_control *labelledControl(control_group *group, int kind, const char *label,
                               const char *helpctx, control_handler handler, int_or_pointer context)
{
    panel_control *ctrl = new_control(group, kind, helpctx, handler, context);
    ctrl->label = copyOrAbsent(label);
    return ctrl;
}

} // namespace

settings_box *new_settings_box()
{
    auto *box = static_cast<settings_box *>(checked_alloc(1, sizeof(settings_box)));
    box->ngroups = box->groupsize = 0;
    box->groups = nullptr;
    box->nfrees = box->freesize = 0;
    box->frees = nullptr;
    return box;
}

void free_settings_box(settings_box *box)
{
    if (!box)
        return;
    for (std::size_t g = 0; g < box->ngroups; ++g) {
        control_group *group = box->groups[g];
        for (std::size_t c = 0; c < group->ncontrols; ++c)
            freeControl(group->ctrls[c]);
        std::free(group->ctrls);
        std::free(group->path);
        std::free(group->name);
        std::free(group->title);
        std::free(group);
    }
    std::free(box->groups);
    for (std::size_t i = 0; i < box->nfrees; ++i)
        box->frees[i].release(box->frees[i].block);
    std::free(box->frees);
    std::free(box);
}

int find_group_position(settings_box *box, const char *path)
{
    int previous = 0;
    for (std::size_t i = 0; i < box->ngroups; ++i) {
        const int match = pathMatch(box->groups[i]->path, path);
        if (match == INT_MAX)
            return static_cast<int>(i);
        // Past the deepest path related to this one.
        if (i > 0 && match < previous)
            return static_cast<int>(i);
        previous = match;
    }
    return static_cast<int>(box->ngroups);
}

control_group *add_panel_title(settings_box *box, const char *path, const char *title)
{
    return insertGroup(box, find_group_position(box, path), path, nullptr, title, 0);
}

control_group *get_group(settings_box *box, const char *path, const char *name, const char *title)
{
    std::size_t position = find_group_position(box, path);
    for (; position < box->ngroups && std::strcmp(box->groups[position]->path, path) == 0;
         ++position) {
        const char *existing = box->groups[position]->name;
        if (name && existing && std::strcmp(existing, name) == 0)
            return box->groups[position];
    }
    return insertGroup(box, position, path, name, title, 1);
}

void *allocate_owned(settings_box *box, std::size_t size, owned_release release)
{
    void *block = checked_alloc(size ? size : 1, 1);
    std::memset(block, 0, size ? size : 1);
    box->frees = static_cast<owned_block *>(
        grow_array(box->frees, &box->freesize, sizeof(owned_block), box->nfrees, 1, false));
    box->frees[box->nfrees++] = {block, release ? release : release_owned};
    return block;
}

void release_owned(void *block)
{
    std::free(block);
}

panel_control *new_control(control_group *group, int kind, const char *helpctx,
                           control_handler handler, int_or_pointer context)
{
    group->ctrls = static_cast<panel_control **>(grow_array(
        group->ctrls, &group->ctrlsize, sizeof(panel_control *), group->ncontrols, 1, false));
    auto *ctrl = static_cast<panel_control *>(checked_alloc(1, sizeof(panel_control)));
    std::memset(static_cast<void *>(ctrl), 0, sizeof(panel_control));
    ctrl->kind = kind;
    ctrl->label = nullptr;
    ctrl->delay_taborder = false;
    // Column 0, spanning every column the group has now.
    const int span = group->ncolumns > 1 ? group->ncolumns : 1;
    ctrl->column = (span - 1) << 16;
    ctrl->handler = handler;
    ctrl->context = context;
    ctrl->context2 = P(nullptr);
    ctrl->helpctx = helpctx;
    ctrl->align_next_to = nullptr;
    group->ctrls[group->ncontrols++] = ctrl;
    return ctrl;
}

panel_control *add_columns(control_group *group, int count, ...)
{
    if (!(group->ncolumns == 1 || count == 1))
        fatal_error("s->ncolumns == 1 || ncolumns == 1");
    if (count < 1)
        fatal_error("ncolumns >= 1");
    panel_control *ctrl = new_control(group, CTRL_COLUMNS, nullptr, nullptr, P(nullptr));
    group->ncolumns = count;
    ctrl->columns.ncols = count;
    ctrl->columns.percentages = nullptr;
    if (count > 1) {
        ctrl->columns.percentages = static_cast<int *>(checked_alloc(count, sizeof(int)));
        va_list args;
        va_start(args, count);
        for (int i = 0; i < count; ++i)
            ctrl->columns.percentages[i] = va_arg(args, int);
        va_end(args);
    }
    return ctrl;
}

panel_control *add_edit_box(control_group *group, const char *label, char shortcut, int percent,
                            const char *helpctx, control_handler handler, int_or_pointer context,
                            int_or_pointer context2)
{
    panel_control *ctrl = labelledControl(group, CTRL_EDITBOX, label, helpctx, handler, context);
    ctrl->editbox.shortcut = shortcut;
    ctrl->editbox.percentwidth = percent;
    ctrl->editbox.password = false;
    ctrl->editbox.has_list = false;
    ctrl->context2 = context2;
    return ctrl;
}

panel_control *add_radio_buttons(control_group *group, const char *label, char shortcut,
                                 int ncolumns, const char *helpctx, control_handler handler,
                                 int_or_pointer context, std::initializer_list<radio_entry> entries)
{
    panel_control *ctrl = labelledControl(group, CTRL_RADIO, label, helpctx, handler, context);
    ctrl->radio.shortcut = shortcut;
    ctrl->radio.ncolumns = ncolumns;

    // Read as a list ended by an absent label; an entry of the wrong sort is
    // a fault of the builder.
    const radio_entry *entry = entries.begin();
    const radio_entry *const end = entries.end();
    auto next = [&](int what) -> const radio_entry & {
        if (entry == end || entry->what != what)
            fatal_error("radio button list: %s expected", what == radio_entry::LABEL ? "label"
                                                          : what == radio_entry::SHORTCUT
                                                              ? "shortcut"
                                                              : "value");
        return *entry++;
    };
    int count = 0;
    const radio_entry *start = entry;
    for (;;) {
        if (!next(radio_entry::LABEL).label)
            break;
        if (!shortcut)
            next(radio_entry::SHORTCUT);
        next(radio_entry::VALUE);
        ++count;
    }

    ctrl->radio.nbuttons = count;
    ctrl->radio.buttons = static_cast<char **>(checked_alloc(count, sizeof(char *)));
    ctrl->radio.buttondata =
        static_cast<int_or_pointer *>(checked_alloc(count, sizeof(int_or_pointer)));
    ctrl->radio.shortcuts = shortcut ? nullptr : static_cast<char *>(checked_alloc(count, 1));
    entry = start;
    for (int i = 0; i < count; ++i) {
        ctrl->radio.buttons[i] = duplicate_text(entry++->label);
        if (!shortcut)
            ctrl->radio.shortcuts[i] = entry++->shortcut;
        ctrl->radio.buttondata[i] = entry++->value;
    }
    return ctrl;
}

panel_control *add_check_box(control_group *group, const char *label, char shortcut,
                             const char *helpctx, control_handler handler, int_or_pointer context)
{
    panel_control *ctrl = labelledControl(group, CTRL_CHECKBOX, label, helpctx, handler, context);
    ctrl->checkbox.shortcut = shortcut;
    return ctrl;
}

panel_control *add_push_button(control_group *group, const char *label, char shortcut,
                               const char *helpctx, control_handler handler, int_or_pointer context)
{
    panel_control *ctrl = labelledControl(group, CTRL_BUTTON, label, helpctx, handler, context);
    ctrl->button.shortcut = shortcut;
    ctrl->button.isdefault = false;
    ctrl->button.iscancel = false;
    return ctrl;
}

panel_control *add_list_box(control_group *group, const char *label, char shortcut,
                            const char *helpctx, control_handler handler, int_or_pointer context)
{
    panel_control *ctrl = labelledControl(group, CTRL_LISTBOX, label, helpctx, handler, context);
    ctrl->listbox.shortcut = shortcut;
    ctrl->listbox.height = 5;
    ctrl->listbox.draglist = false;
    ctrl->listbox.multisel = 0;
    ctrl->listbox.percentwidth = 100;
    ctrl->listbox.ncols = 0;
    ctrl->listbox.percentages = nullptr;
    ctrl->listbox.hscroll = true;
    return ctrl;
}

panel_control *add_drop_list(control_group *group, const char *label, char shortcut, int percent,
                             const char *helpctx, control_handler handler, int_or_pointer context)
{
    panel_control *ctrl = labelledControl(group, CTRL_LISTBOX, label, helpctx, handler, context);
    ctrl->listbox.shortcut = shortcut;
    ctrl->listbox.height = 0;
    ctrl->listbox.draglist = false;
    ctrl->listbox.multisel = 0;
    ctrl->listbox.percentwidth = percent;
    ctrl->listbox.ncols = 0;
    ctrl->listbox.percentages = nullptr;
    ctrl->listbox.hscroll = false;
    return ctrl;
}

panel_control *add_drag_list(control_group *group, const char *label, const char *helpctx,
                             control_handler handler, int_or_pointer context)
{
    panel_control *ctrl = labelledControl(group, CTRL_LISTBOX, label, helpctx, handler, context);
    ctrl->listbox.shortcut = 's';
    ctrl->listbox.height = 5;
    ctrl->listbox.draglist = true;
    ctrl->listbox.multisel = 0;
    ctrl->listbox.percentwidth = 100;
    ctrl->listbox.ncols = 0;
    ctrl->listbox.percentages = nullptr;
    ctrl->listbox.hscroll = false;
    return ctrl;
}

panel_control *add_file_selector(control_group *group, const char *label, char shortcut,
                                 const char *filter, bool for_writing, const char *title,
                                 const char *helpctx, int_or_pointer context)
{
    panel_control *ctrl =
        labelledControl(group, CTRL_FILESELECT, label, helpctx, conf_filefield_handler, context);
    ctrl->fileselect.shortcut = shortcut;
    ctrl->fileselect.filter = filter;
    ctrl->fileselect.for_writing = for_writing;
    ctrl->fileselect.title = copyOrAbsent(title);
    ctrl->fileselect.just_button = false;
    return ctrl;
}

panel_control *add_font_selector(control_group *group, const char *label, char shortcut,
                                 const char *helpctx, control_handler handler,
                                 int_or_pointer context)
{
    panel_control *ctrl = labelledControl(group, CTRL_FONTSELECT, label, helpctx, handler, context);
    ctrl->fontselect.shortcut = shortcut;
    return ctrl;
}

panel_control *add_text(control_group *group, const char *label, const char *helpctx)
{
    panel_control *ctrl = labelledControl(group, CTRL_TEXT, label, helpctx, nullptr, P(nullptr));
    ctrl->text.wrap = true;
    return ctrl;
}

panel_control *add_tab_delay(control_group *group, panel_control *target)
{
    panel_control *ctrl = new_control(group, CTRL_TABDELAY, nullptr, nullptr, P(nullptr));
    ctrl->tabdelay.target = target;
    return ctrl;
}

char control_shortcut(const panel_control *ctrl)
{
    switch (ctrl->kind) {
    case CTRL_EDITBOX:
        return ctrl->editbox.shortcut;
    case CTRL_RADIO:
        return ctrl->radio.shortcut;
    case CTRL_CHECKBOX:
        return ctrl->checkbox.shortcut;
    case CTRL_BUTTON:
        return ctrl->button.shortcut;
    case CTRL_LISTBOX:
        return ctrl->listbox.shortcut;
    case CTRL_FILESELECT:
        return ctrl->fileselect.shortcut;
    case CTRL_FONTSELECT:
        return ctrl->fontselect.shortcut;
    default:
        return 0;
    }
}
