// The program directory and the lookup of resource files.
#include "window/program_dir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifndef TALLIX_DATA_SUBDIR
#define TALLIX_DATA_SUBDIR "share/tallix"
#endif

#ifdef TALLIX_HAS_QRC
// Resources compiled into a static library are registered by hand, from outside any namespace.
static void Register_Compiled_Resources() { Q_INIT_RESOURCE(tallix); }
#else
static void Register_Compiled_Resources() {}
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

QString Installed_Data_Dir() {
    return QDir::cleanPath(ProgramDir() + QStringLiteral("../") + QStringLiteral(TALLIX_DATA_SUBDIR));
}

QString Resource_Path(const QString& name) {
    const QString beside = ProgramDir() + name;
    if (QFileInfo::exists(beside)) return beside;
    const QString installed = Installed_Data_Dir() + u'/' + name;
    if (QFileInfo::exists(installed)) return installed;
    return beside;
}

}  // namespace tallix

namespace tallix {

void Load_Resources() {
    static const bool registered = (Register_Compiled_Resources(), true);
    (void)registered;
}

}  // namespace tallix
