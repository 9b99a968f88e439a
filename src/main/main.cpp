#include "AccessibleRole.h"
#include "EngineWorkarounds.h"
#include "Identity.h"
#include "PreviewView.h"
#include "TForm1.h"
#include "TForm5.h"
#include "WebViewRetirement.h"
#include "WindowSet.h"

#include <cstdio>
#include <cstring>
#include <QApplication>
#include <QByteArray>
#include <QLoggingCategory>

namespace {

const char usage[]
    = "Usage: quendrel [--verbose]\n"
      "       quendrel --help | --version\n"
      "\n"
      "Tarnix Quendrel designs the colours of a web page's scroll bars and writes the\n"
      "HTML code that applies them. It opens a window, so it needs a graphical display.\n"
      "\n"
      "Options:\n"
      "  -h, --help     print this help and exit\n"
      "      --version  print the version and exit\n"
      "      --verbose  show the web engine's diagnostic messages on the terminal\n"
      "\n"
      "Other arguments are ignored.\n";

struct Options
{
    bool help = false;
    bool version = false;
    bool verbose = false;
};

// The program has no command line of its own beyond these few flags. Qt still reads its own
// options (-platform and the like) and everything else is ignored, so unknown arguments are not
// an error.
Options readOptions(int argc, char *argv[])
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const char *argument = argv[i];
        if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0)
            options.help = true;
        else if (std::strcmp(argument, "--version") == 0)
            options.version = true;
        else if (std::strcmp(argument, "--verbose") == 0)
            options.verbose = true;
    }
    return options;
}

// Every start of the web engine prints its GL set-up and Chromium's own log lines (a GPU
// command-buffer error even when all is well) that say nothing to the user. Hide both; the
// program's own warnings and Qt's stay. Rules and flags the user sets in the environment take
// precedence.
void quietWebEngine()
{
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    // Chromium keeps the last of a repeated switch, so a --log-level the user gives still wins.
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    flags.prepend(flags.isEmpty() ? "--log-level=3" : "--log-level=3 ");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

} // namespace

int main(int argc, char *argv[])
{
    // Answered before any GUI exists, so they work without a display.
    const Options options = readOptions(argc, argv);
    if (options.help) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (options.version) {
        std::fputs(QUENDREL_PRODUCT_NAME " " QUENDREL_VERSION "\n", stdout);
        return 0;
    }
    if (!options.verbose)
        quietWebEngine();

    PreviewView::prepareApplication();
    QApplication app(argc, argv);
    EngineWorkarounds::apply();
    AccessibleRole::installFactory();
    // The application name is also the X11 window class the desktop entry names.
    QApplication::setApplicationName(QStringLiteral(QUENDREL_APP_NAME));
    QApplication::setApplicationVersion(QStringLiteral(QUENDREL_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(QUENDREL_APP_ID));
    QApplication::setWindowIcon(TForm5::programIcon());
    // Other windows may stay open (the parts reference is modeless); the program still ends
    // with the designer window.
    QApplication::setQuitOnLastWindowClosed(false);

    WindowSet windows;
    QObject::connect(&windows.designer(), &TForm1::closed, &app, [] {
        // The windows and their web views go after the event loop; the engine is done with
        // every page by then.
        WebViewRetirement::settle(QApplication::topLevelWidgets());
        QCoreApplication::quit();
    });

    windows.show();
    return QApplication::exec();
}
