#pragma once

#include <optional>
#include <string>

// The file open and save dialogs of the main window. Both offer the same
// file types, in this order: DXF databases (*.dxf), Geomview file (*.off),
// PSLG (*.poly). The viewer installs Qt dialogs; tests script the answers.

struct File_choice {
    std::string file_name;
    // The position of the chosen file type in the list, from 1.
    int filter_index = 1;
};

class File_dialogs {
public:
    virtual ~File_dialogs() = default;
    // The file to load, or nothing when the user cancels.
    virtual std::optional<File_choice> open_file() = 0;
    // The file to save to, or nothing when the user cancels.
    virtual std::optional<File_choice> save_file() = 0;
    // The save dialog offers this name the next time it opens.
    virtual void set_save_file_name(const std::string& file_name) = 0;

    // --- The folder both dialogs open in from now on (that of the file
    // loaded last); a name given to set_save_file_name still wins for saving.
    virtual void start_in(const std::string& /*folder*/) {}
};
