#pragma once

#include <string>
#include <vector>

// Installs an update archive over the installation and starts the main
// program again; any failure restores the previous installation.
int updateMOX(const char *archivePath, const char *installFolder, const char *command);
// Starts <installation>/bin/mox with the restart arguments; the process
// identifier, -1 when it cannot be started, 0 when the folder is not valid.
int launchMOX(const char *installFolder, const char *command, const char *archiveFolder);
// Extracts the archive (or only the entry named member, under its last name
// component) into destination. 0 or -1.
int unzipPatch(const char *archivePath, const char *destination, const char *member);
// Waits at most 10 s for the main program to close the channel (anything it
// sends is dropped): -1 on error, 0 on time-out, else the number of ready
// sockets.
int waitForParentEnding();

// The restart arguments: the command text split at every "^", empty pieces
// dropped, every other character kept.
std::vector<std::string> splitRestartArguments(const std::string &command);
// The arguments as the log may show them: password values hidden.
std::vector<std::string> maskPasswords(const std::vector<std::string> &arguments);
// A symbolic link at entryPath (relative) whose target stays inside root, the
// extraction's folder as realPath gives it, with the links already there.
bool linkStaysInside(const std::string &root, const std::string &entryPath,
                     const std::string &target);
