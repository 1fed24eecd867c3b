// The support layer's start and end.
#include "window/support_layer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPalette>
#include <QProcess>
#include <QToolTip>

#include "window/fonts.h"
#include "window/help_viewer.h"
#include "window/program_dir.h"
#include "window/sounds.h"

namespace tallix {

namespace {

bool layer_started = false;

// The program's path with its extension (if any) replaced by ".html"; from the installed data
// directory when the build did not put it beside the program.
QString Help_File_Name() {
    const QFileInfo program(Program_File());
    QString name = program.fileName();
    if (const qsizetype dot = name.lastIndexOf(u'.'); dot > 0) name.truncate(dot);
    return Resource_Path(name + QStringLiteral(".html"));
}

}  // namespace

Hint_Settings& Hints() {
    static Hint_Settings settings;
    return settings;
}

void StartLayer(const QString& program_file) {
    Set_Program_File(program_file);
    if (layer_started) return;
    layer_started = true;
    Load_Resources();
    ErrorSound = RegisterSound(QStringLiteral("tall_err.wav"));
    DoneSound = RegisterSound(QStringLiteral("tall_don.wav"));
}

void StartUpDuties() {
    Hints() = Hint_Settings{};
    QPalette tips = QToolTip::palette();
    tips.setColor(QPalette::ToolTipBase, Hints().colour);
    tips.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(tips);
    InstallFonts();
    Set_Help_File(Help_File_Name());
    static QCoreApplication* chained_to = nullptr;
    if (QCoreApplication* app = QCoreApplication::instance(); app != nullptr && app != chained_to) {
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, &ExitDuties);
        chained_to = app;
    }
}

void ExitDuties() {
    Close_Help();
    RemoveFonts();
    // A player still running is ended now rather than left to the application's destruction.
    Stop_Sound();
    if (QProcess* p = Sound_Process()) p->waitForFinished(100);
}

}  // namespace tallix
