#include "PreviewView.h"
#include "TForm1.h"
#include "TForm5.h"
#include "WindowSet.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    PreviewView::prepareApplication();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnix WYSIWYG Quendrel"));
    QApplication::setWindowIcon(TForm5::programIcon());
    // Other windows may stay open (the parts reference is modeless); the program still ends
    // with the designer window.
    QApplication::setQuitOnLastWindowClosed(false);

    WindowSet windows;
    QObject::connect(&windows.designer(), &TForm1::closed, &app, &QCoreApplication::quit);

    windows.show();
    return QApplication::exec();
}
