// SPDX-License-Identifier: GPL-3.0-or-later
#include "AccessibleRole.h"
#include "EngineWorkarounds.h"
#include "Identity.h"
#include "PreviewView.h"
#include "TForm1.h"
#include "TForm5.h"
#include "WebViewRetirement.h"
#include "WindowSet.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <QApplication>
#include <QByteArray>
#include <QLoggingCategory>
#include <vector>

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
      "Qt's own options (such as -platform wayland or -style fusion) are taken too.\n"
      "Any other argument is refused with exit status 2; without a display the program\n"
      "ends with exit status 1.\n";

struct Options
{
    bool help = false;
    bool version = false;
    bool verbose = false;
    const char *unknown = nullptr; // the first argument that is neither ours nor Qt's
};

// The options Qt's application objects and its X11 platform read (and take out of argv) for
// themselves, with whether the next argument is their value. Qt accepts them with one dash or
// two.
struct QtOption
{
    const char *name;
    bool takesValue;
};
constexpr QtOption qtOptions[] = {
    { "platform", true },
    { "platformpluginpath", true },
    { "platformtheme", true },
    { "plugin", true },
    { "qwindowgeometry", true },
    { "qwindowicon", true },
    { "qwindowtitle", true },
    { "session", true },
    { "display", true },
    { "geometry", true },
    { "name", true },
    { "title", true },
    { "visual", true },
    { "style", true },
    { "stylesheet", true },
    { "reverse", false },
    { "widgetcount", false },
    { "sync", false },
    { "nograb", false },
    { "dograb", false },
    { "testability", false },
};
// Qt's options given as -name=value.
constexpr const char *qtValueOptions[] = { "style=", "stylesheet=", "qmljsdebugger=" };

// How many arguments a Qt option at argv[i] takes up, 0 when it is none of Qt's.
int qtOptionLength(const char *argument)
{
    if (argument[0] != '-')
        return 0;
    const char *name = argument + (argument[1] == '-' ? 2 : 1);
    for (const QtOption &option : qtOptions) {
        if (std::strcmp(name, option.name) == 0)
            return option.takesValue ? 2 : 1;
    }
    for (const char *prefix : qtValueOptions) {
        if (std::strncmp(name, prefix, std::strlen(prefix)) == 0)
            return 1;
    }
    return 0;
}

// The program opens no files and reads no other arguments: anything that is neither one of its
// few flags nor one of Qt's options is a mistake worth saying, not something to pass over.
Options readOptions(int argc, char *argv[])
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const char *argument = argv[i];
        if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
            options.help = true;
        } else if (std::strcmp(argument, "--version") == 0) {
            options.version = true;
        } else if (std::strcmp(argument, "--verbose") == 0) {
            options.verbose = true;
        } else if (const int length = qtOptionLength(argument); length > 0 && i + length <= argc) {
            i += length - 1;
        } else if (!options.unknown) {
            options.unknown = argument;
        }
    }
    return options;
}

// Qt meets a display it cannot reach with a few warnings and then a fatal message, which ends
// the program with a core dump. While the application object is made, Qt's messages are held
// back: a fatal one ends the program with one line and exit status 1 (Qt's own lines before it
// with --verbose); otherwise the held messages go on to the usual handler afterwards.
class ApplicationStart
{
    Q_DISABLE_COPY_MOVE(ApplicationStart)

public:
    explicit ApplicationStart(bool verbose)
    {
        s_verbose = verbose;
        s_previous = qInstallMessageHandler(&hold);
    }
    ~ApplicationStart()
    {
        qInstallMessageHandler(s_previous);
        for (const Held &message : std::as_const(s_held))
            pass(message);
        s_held.clear();
    }

private:
    struct Held
    {
        QtMsgType type;
        QByteArray category;
        QString text;
    };

    static void pass(const Held &message)
    {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        if (s_previous) {
            s_previous(message.type, context, message.text);
            return;
        }
        std::fprintf(
            stderr, "%s\n", qPrintable(qFormatLogMessage(message.type, context, message.text)));
    }

    static void hold(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        s_held.push_back({ type, QByteArray(context.category), text });
        if (type != QtFatalMsg)
            return;
        if (s_verbose) {
            for (const Held &message : std::as_const(s_held))
                pass(message);
        }
        std::fputs("quendrel: no graphical display could be opened (DISPLAY or WAYLAND_DISPLAY); "
                   "the program needs one\n",
            stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }

    static inline QtMessageHandler s_previous = nullptr;
    static inline bool s_verbose = false;
    static inline std::vector<Held> s_held;
};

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

// With --verbose the engine's set-up is shown: Qt WebEngine 6.4 logs it at info level, which Qt
// shows anyway, and later versions at debug level, which Qt hides unless asked. Rules the user
// sets in the environment still take precedence.
void verboseWebEngine()
{
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.debug=true"));
}

} // namespace

int main(int argc, char *argv[])
{
    // Answered before any GUI exists, so they work without a display.
    const Options options = readOptions(argc, argv);
    if (options.unknown) {
        std::fprintf(stderr,
            "quendrel: unknown %s \"%s\" (\"quendrel --help\" lists the options)\n",
            options.unknown[0] == '-' ? "option" : "argument", options.unknown);
        return 2;
    }
    if (options.help) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (options.version) {
        std::fputs(QUENDREL_PRODUCT_NAME " " QUENDREL_VERSION "\n", stdout);
        return 0;
    }
    if (options.verbose)
        verboseWebEngine();
    else
        quietWebEngine();

    PreviewView::prepareApplication();
    std::optional<ApplicationStart> start(std::in_place, options.verbose);
    QApplication app(argc, argv);
    start.reset();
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
