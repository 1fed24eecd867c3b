// Where the program lives and where it finds the files it loads by name.
#pragma once

#include <QString>

namespace tallix {

// The directory of the running program file, ending with "/"; set by Set_Program_File.
const QString& ProgramDir();

// The program file's path: the help file's name is made from it.
const QString& Program_File();

// Takes the program's path (the running executable when empty).
void Set_Program_File(const QString& path = {});

// The data directory of a program installed under a prefix: <prefix>/share/tallix, reached from the
// program's directory as ../share/tallix. It exists only where the program is installed.
QString Installed_Data_Dir();

// The file `name` beside the program when it is there, else in the installed data directory
// (<prefix>/share/tallix, reached as bin/../share/tallix); the path beside the program when the file
// is in neither, so that a caller reports that path as missing.
QString Resource_Path(const QString& name);

// Registers the images compiled into the program (icons, pictures, cursors); safe to call again.
void Load_Resources();

}  // namespace tallix
