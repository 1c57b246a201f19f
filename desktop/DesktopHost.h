#pragma once

#include <string>

#include "desktop/DataFolderLock.h"
#include "desktop/ProgramHost.h"

class ProgramStart;

/// The desktop program's host: the data folder locked against a second game, and the
/// frames run in a window at the display's pace, or headless by whole sixtieths of a
/// second (with --headless, or without a display).
class DesktopHost : public ProgramHost {
public:
    int holdDataFolder(const std::string& dir) override;
    bool startsHeadless(const Options& options) const override;

    /// Runs the frames of `program`, started for this host; returns the exit code.
    int run(ProgramStart& program);

private:
    DataFolderLock m_lock;
};
