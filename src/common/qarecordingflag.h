// The process-wide switch that is on while a QA recording runs: the table
// delegates then keep what they painted for the test scripts to read.
#pragma once

bool qaRecordingFlag();
void setQARecordingFlag(bool on);
