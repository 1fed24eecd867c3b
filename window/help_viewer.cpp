// A QTextBrowser window over the HTML help file; links inside the file move between its topics.
#include "window/help_viewer.h"

#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

namespace tallix {

namespace {

QString help_file;
// The viewer deletes itself when closed (WA_DeleteOnClose), and the QPointer then reads null, so
// the next Show_Help builds a new window.
QPointer<QTextBrowser> viewer;

// This size is applied only when a viewer is built; a viewer that is reused keeps whatever size
// the user gave it.
constexpr int Viewer_Width = 600;
constexpr int Viewer_Height = 480;

}  // namespace

const QString& Help_File() { return help_file; }

void Set_Help_File(const QString& path) { help_file = path; }

void Show_Help(const QString& topic) {
    if (viewer == nullptr) {
        viewer = new QTextBrowser;
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        viewer->setWindowTitle(QStringLiteral("Tallix Help"));
        viewer->setOpenExternalLinks(true);
        viewer->resize(Viewer_Width, Viewer_Height);
    }
    // When no file exists at the path, the viewer shows a message naming the path instead of a
    // page; an empty path also ends up here.
    if (QFileInfo(help_file).isFile()) {
        QUrl url = QUrl::fromLocalFile(help_file);
        // The topic becomes the URL fragment, for example "#Keyboard", and scrollToAnchor then
        // places that anchor in view.
        url.setFragment(topic);
        viewer->setSource(url);
        viewer->scrollToAnchor(topic);
    } else {
        viewer->setPlainText(QStringLiteral("The help file %1 cannot be found.").arg(help_file));
    }
    // show, raise and activateWindow bring an already open viewer to the front just as they do a
    // new one.
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}

void Close_Help() {
    // Deleting through the QPointer clears it as well, so Help_Viewer returns null afterwards.
    if (viewer != nullptr) delete viewer.data();
}

QTextBrowser* Help_Viewer() { return viewer.data(); }

}  // namespace tallix
