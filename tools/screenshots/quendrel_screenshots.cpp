// SPDX-License-Identifier: GPL-3.0-or-later
// Takes the README's pictures of the program's windows: the windows the program makes, set up
// as the program sets them up, shown on the X server and grabbed from its screen, so that what
// the engine draws in the previews is in the picture. tools/make-screenshots runs it under Xvfb.
#include "EngineWorkarounds.h"
#include "Identity.h"
#include "PreviewSchemeHandler.h"
#include "PreviewView.h"
#include "TForm1.h"
#include "TForm2.h"
#include "TForm3.h"
#include "TForm4.h"
#include "TForm5.h"
#include "WindowSet.h"

#include <cstdio>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QWebEngineView>

using namespace Qt::StringLiterals;

namespace {

void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Waits for the view's next load to end, for at most ten seconds.
void waitForLoad(QWebEngineView *view)
{
    QEventLoop loop;
    QObject::connect(view, &QWebEngineView::loadFinished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
}

class Camera
{
public:
    explicit Camera(const QString &folder)
        : m_folder(folder)
    { }

    bool take(QWidget &window, const QString &name)
    {
        settle(1000);
        const QString path = m_folder.filePath(name + u".png"_s);
        const bool saved = window.screen()->grabWindow(window.winId()).save(path);
        std::fprintf(stderr, "%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
        m_failed = m_failed || !saved;
        return saved;
    }
    bool failed() const { return m_failed; }

private:
    QDir m_folder;
    bool m_failed = false;
};

} // namespace

int main(int argc, char *argv[])
{
    PreviewView::prepareApplication();
    QApplication app(argc, argv);
    EngineWorkarounds::apply();
    QApplication::setApplicationName(QStringLiteral(QUENDREL_APP_NAME));
    QGuiApplication::setDesktopFileName(QStringLiteral(QUENDREL_APP_ID));
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 2 || !QDir(arguments.at(1)).exists()) {
        std::fputs("usage: quendrel_screenshots <folder for the pictures>\n", stderr);
        return 2;
    }
    Camera camera(arguments.at(1));

    WindowSet windows;
    TForm1 &designer = windows.designer();
    PreviewView *preview = designer.previewView();
    windows.show();
    // The warm-up's empty page, then the first preview.
    while (preview->url().scheme() != QLatin1StringView(PreviewSchemeHandler::schemeName))
        waitForLoad(preview);
    camera.take(designer, u"designer"_s);

    designer.pageControl()->setCurrentIndex(TForm1::Advanced3DPage);
    camera.take(designer, u"designer-advanced3d"_s);
    windows.partsReference().showReference();
    camera.take(windows.partsReference(), u"parts-reference"_s);
    windows.partsReference().hide();

    designer.pageControl()->setCurrentIndex(TForm1::FaderPageIndex);
    waitForLoad(preview);
    camera.take(designer, u"designer-fader"_s);

    designer.pageControl()->setCurrentIndex(TForm1::Advanced3DPage);
    designer.modernPreviewBox()->setChecked(true);
    camera.take(designer, u"designer-modern-preview"_s);
    designer.modernPreviewBox()->setChecked(false);

    TForm3 &viewer = windows.codeViewer();
    viewer.show();
    camera.take(viewer, u"code-viewer"_s);
    viewer.codeTabs().setCurrentIndex(1);
    camera.take(viewer, u"code-viewer-modern"_s);
    viewer.codeTabs().setCurrentIndex(0);

    // The editor opens modally over the viewer, as from its button; it is grabbed and closed
    // from within.
    TForm4 &editor = windows.editor();
    QTimer::singleShot(0, &editor, [&] {
        camera.take(editor, u"editor"_s);
        editor.reject();
    });
    Q_EMIT viewer.editorRequested();
    viewer.hide();

    windows.about().show();
    camera.take(windows.about(), u"about"_s);
    windows.about().hide();

    designer.close();
    return camera.failed() ? 1 : 0;
}
