// The saved sessions of the settings dialog: one file each in the working
// folder, named by the session's escaped name, listed with "Default Settings"
// first.
#pragma once

struct session_list
{
    // "Default Settings" included.
    int count;
    // names[0] is the constant "Default Settings"; the others point into buffer.
    const char **names;
    // The names, each ended by a zero byte, the whole by an empty name.
    char *buffer;
};

// With build true, (re)reads the working folder into the list; with build
// false, frees what the list holds. A list starts zeroed.
void get_session_list(session_list *list, bool build);
// "Default Settings" before everything, the others by their unsigned bytes.
int compare_session_names(const char *a, const char *b);

// The file name of a session, a new text: letters, digits and "+-.@_" as they
// are (but a leading dot), every other byte as "%" and two upper-case
// hexadecimal digits. Loading, saving, deleting and listing all use this one
// form.
char *session_file_name(const char *session);
// The session a file name stands for, a new text.
char *session_name_from_file(const char *file);
