// The program directory and the lookup of resource files.
#include "window/program_dir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifndef TALLIX_DATA_SUBDIR
#define TALLIX_DATA_SUBDIR "share/tallix"
#endif

namespace tallix {

namespace {

QString program_file;
QString program_dir;

// Works before any application object exists.
QString Running_Executable() {
    if (QCoreApplication::instance() != nullptr) return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

}  // namespace

const QString& ProgramDir() { return program_dir; }

const QString& Program_File() { return program_file; }

void Set_Program_File(const QString& path) {
    const QFileInfo info(path.isEmpty() ? Running_Executable() : path);
    program_file = info.absoluteFilePath();
    program_dir = info.absolutePath();
    if (!program_dir.endsWith(u'/')) program_dir += u'/';
}

QString Resource_Path(const QString& name) {
    const QString beside = ProgramDir() + name;
    if (QFileInfo::exists(beside)) return beside;
    const QString installed =
        QDir::cleanPath(ProgramDir() + QStringLiteral("../") + QStringLiteral(TALLIX_DATA_SUBDIR) + u'/' + name);
    if (QFileInfo::exists(installed)) return installed;
    return beside;
}

}  // namespace tallix
